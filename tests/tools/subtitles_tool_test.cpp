/*
 * Tests the tool's "subtitles" command. "import" adds an SRT file to a text library as a lesson
 * with time-mark nodes, "export" writes a library lesson out as LRC or SRT, and "export-course"
 * writes one lesson of a course file as SRT. Each test builds its inputs in a temporary folder,
 * runs the tool as a separate process, and then reads the results back with the core classes or
 * compares their bytes. The error cases require a failed import to leave the library byte-for-byte
 * unchanged and to leave no extra file in the folder.
 */
#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "core/repeater/text_library.h"
#include "core/richtext/rtf_plain_text.h"
#include "support/tool_runner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

using test::fileBytes;

class SubtitlesToolTest : public QObject {
    Q_OBJECT
private slots:
    void importsAndExportsALesson()
    {
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("库.lrt"));
        const QString media = dir.filePath(QStringLiteral("第1课.mp3"));
        const QString srt = dir.filePath(QStringLiteral("in.srt"));
        QVERIFY(TextLibrary::createLibrary(library));
        QVERIFY(writeFileAtomically(media, "sound"));
        // CRLF line endings, a first cue starting at 1,250 ms with two text lines, and a second
        // cue that starts exactly where the first ends.
        QVERIFY(writeFileAtomically(srt, "1\r\n00:00:01,250 --> 00:00:03,000\r\nHello.\r\n你好。\r\n\r\n"
                                         "2\r\n00:00:03,000 --> 00:00:05,000\r\nBye.\r\n"));
        const test::ToolRun run = test::runTool({"subtitles", "import", srt, library, media});
        QCOMPARE(run.exitCode, 0);
        TextLibrary lib;
        lib.setCurrentPath(library);
        QVERIFY(lib.load());
        QCOMPARE(lib.nodeCount(), 6); // the template's lesson and mark, the new lesson and 3 marks
        // Node indices here are 0-based: 0 and 1 come from the template, 2 is the new lesson,
        // whose caption is the media path, and 3 to 5 are its marks.
        QCOMPARE(lib.node(2).captionText(), media);
        // Marks keep seconds and tenths: 1,250 ms becomes "000:012", 1.2 s with the 50 ms dropped,
        // and 3,000 ms becomes "000:030". An extra mark at "000:000" opens the lesson.
        QCOMPARE(lib.node(4).captionText(), QStringLiteral("000:012"));
        QVERIFY(plainTextOfRtf(lib.node(2).richTextString()).startsWith(QStringLiteral("【000:000】\r\n【000:012】Hello.\r\n你好。\r\n【000:030】Bye.")));

        // Out again from the mark node, as LRC, and from the lesson node, as SRT with a known length.
        const QString lrc = dir.filePath(QStringLiteral("out.lrc"));
        // The node argument is 1-based: "4" is the lesson's first mark and "3" is the lesson
        // itself. Both export the whole lesson.
        QCOMPARE(test::runTool({"subtitles", "export", library, "4", lrc}).exitCode, 0);
        // The LRC file starts with a UTF-8 BOM, uses CRLF and omits the empty segment before the
        // first mark. The 1.25 s start comes back as 01.20 because the marks kept only tenths.
        QCOMPARE(fileBytes(lrc), QByteArray("\xEF\xBB\xBF[00:01.20]Hello.\r\n" "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x82\r\n[00:03.00]Bye.\r\n"));
        const QString out = dir.filePath(QStringLiteral("out.srt"));
        // --length-ms supplies the end of the last cue: 9000 gives 00:00:09,000.
        QCOMPARE(test::runTool({"subtitles", "export", library, "3", out, "--length-ms", "9000"}).exitCode, 0);
        QVERIFY(fileBytes(out).endsWith("2\r\n00:00:03,000 --> 00:00:09,000\r\nBye.\r\n\r\n"));
    }

    void leavesTheLibraryAloneOnErrors_data()
    {
        // A null QByteArray means no subtitle file is written at all, while QByteArray("") writes
        // an empty file. Both distinctions are tested.
        QTest::addColumn<QByteArray>("subtitles"); // null: no such file
        QTest::addColumn<bool>("mediaExists");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unreadable time") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\nsoon --> later\nB\n") << true
                                         << QByteArray("in.srt：第 6 行：时间“soon”无法识别。");
        // The explicit length of 7 keeps the embedded NUL bytes, which a plain C string would cut
        // off.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\0\0\0", 7) << true << QByteArray("第 1 行：含有控制字符");
        QTest::newRow("empty") << QByteArray("") << true << QByteArray("字幕文件是空的。");
        QTest::newRow("missing subtitles") << QByteArray() << true << QByteArray("文件不存在");
        QTest::newRow("missing media") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nA\n") << false
                                       << QByteArray("no such media file");
    }

    void leavesTheLibraryAloneOnErrors()
    {
        QFETCH(QByteArray, subtitles);
        QFETCH(bool, mediaExists);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("a.lrt"));
        const QString media = dir.filePath(QStringLiteral("a.mp3"));
        const QString srt = dir.filePath(QStringLiteral("in.srt"));
        QVERIFY(TextLibrary::createLibrary(library));
        // Snapshot of the freshly created library, compared after the failed import.
        const QByteArray before = fileBytes(library);
        if (mediaExists)
            QVERIFY(writeFileAtomically(media, "sound"));
        if (!subtitles.isNull())
            QVERIFY(writeFileAtomically(srt, subtitles));
        const test::ToolRun run = test::runTool({"subtitles", "import", srt, library, media});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), run.err.constData());
        QCOMPARE(fileBytes(library), before);
        // Expected files: the library, plus the media and the subtitles when they were written.
        // Any temporary file left behind by a failed write would raise the count.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1 + int(mediaExists) + int(!subtitles.isNull()));
    }

    void exportsACourseLesson()
    {
        QTemporaryDir dir;
        // Kind 0 is used for lesson headers and kind 1 for sentences, with the sentence label
        // holding its start time.
        const auto record = [](qint32 kind, const QString &label, const QString &body) {
            CourseRecord r;
            r.kind = kind;
            r.setLabelText(label);
            r.setBodyText(body);
            return r;
        };
        const QString course = dir.filePath(QStringLiteral("c.yin"));
        QVERIFY(writeFileAtomically(course, encodeCourse({record(0, "one.mp3", {}), record(1, "0", "Lesson one only."),
                                                          record(0, "two.mp3", {}), record(1, "12", "Good morning. 早上好。"),
                                                          record(1, "30", "See you later. 再见。")})));
        const QString out = dir.filePath(QStringLiteral("two.srt"));
        // Lesson "2" is 1-based, so it is the two.mp3 lesson. Labels "12" and "30" become 1,200
        // and 3,000 ms. Each body is split into an English line and a Chinese line, and the last
        // cue ends at 00:00:08,000 without --length-ms.
        QCOMPARE(test::runTool({"subtitles", "export-course", course, "2", out}).exitCode, 0);
        QCOMPARE(fileBytes(out),
                 "\xEF\xBB\xBF" + QStringLiteral("1\r\n00:00:01,200 --> 00:00:03,000\r\nGood morning.\r\n早上好。\r\n\r\n"
                                "2\r\n00:00:03,000 --> 00:00:08,000\r\nSee you later.\r\n再见。\r\n\r\n")
                                        .toUtf8());
        // A lesson the course lacks exits with 1. An .lrc target for export-course, a course file
        // given to "export" with node 0, and "convert" with no arguments all exit with 2.
        QCOMPARE(test::runTool({"subtitles", "export-course", course, "3", out}).exitCode, 1);
        QCOMPARE(test::runTool({"subtitles", "export-course", course, "2", dir.filePath("x.lrc")}).exitCode, 2);
        QCOMPARE(test::runTool({"subtitles", "export", course, "0", out}).exitCode, 2);
        QCOMPARE(test::runTool({"subtitles", "convert"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(SubtitlesToolTest)
#include "subtitles_tool_test.moc"

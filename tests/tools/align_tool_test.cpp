/*
 * Runs the tool's align command on a recording made by speaking a three-line script with an eSpeak
 * voice, and checks its plain, SRT and JSON output, its refusals with their exit codes and
 * messages, and how it writes marks into a text library lesson. initTestCase writes the shared WAV
 * and text files once, before any test. refusesBadInput writes its own noise, digits and silent
 * files on every row before the run. The text file has a Chinese line after the script, yet the
 * plain output is expected to have only three lines.
 */
#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "core/repeater/lesson_rtf.h"
#include "core/repeater/text_library.h"
#include "core/repeater/tree_operations.h"
#include "core/richtext/rtf_plain_text.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "support/tool_runner.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

using test::fileBytes;

namespace {

// The three sentences spoken into the recording and written to the text file; the three output
// lines, the third SRT cue and the lesson's marks are all counted against them.
const QStringList Script = {u"Where is the library?"_qs, u"It is next to the old church."_qs,
                            u"Thank you very much."_qs};

// The script spoken by another voice than the aligner's, with pauses, as a 16 kHz WAV file.
QByteArray spokenScript()
{
    media::EspeakSentenceSynthesizer voice(u"en-us"_qs, 150);
    // 8000 zero samples open the sound, which is half a second at 16 kHz; this is why the first
    // line should start at about 00:00.5, or 00:00.4 when found a little early.
    QList<qint16> samples(8000, 0);
    for (const QString &line : Script) {
        samples += voice.synthesise(line).samples;
        // 9000 zero samples (0.5625 s at 16 kHz) after each sentence keep the sentences apart.
        samples += QList<qint16>(9000, 0);
    }
    WavHeader header;
    header.format = PcmFormat{16000, 1, 16};
    // Two bytes for each 16-bit mono sample.
    header.dataBytes = quint32(samples.size() * 2);
    return header.toBytes() + QByteArray(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
}

// Three seconds of 16 kHz mono 16-bit zeros, 16000 × 2 × 3 = 96000 data bytes, for the row where
// the recording is read but nothing is heard.
QByteArray silence()
{
    WavHeader header;
    header.format = PcmFormat{16000, 1, 16};
    header.dataBytes = 16000 * 2 * 3;
    return header.toBytes() + QByteArray(header.dataBytes, '\0');
}

} // namespace

class AlignToolTest : public QObject {
    Q_OBJECT
private:
    // Holds lesson.wav and lesson.txt for every test function; it is removed along with the test
    // object.
    QTemporaryDir m_dir;
    QString m_wav, m_text;

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private slots:
    void initTestCase()
    {
        m_wav = path("lesson.wav");
        m_text = path("lesson.txt");
        QVERIFY(writeFileAtomically(m_wav, spokenScript()));
        QVERIFY(writeFileAtomically(m_text, (Script.join(u"\n"_qs) + u"\n你好。\n"_qs).toUtf8()));
    }

    void printsOneLinePerSentence()
    {
        // The plain format gives one line per sentence, with a tab before the sentence text.
        const test::ToolRun run = test::runTool({"align", m_wav, m_text});
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("00:00.5") || lines[0].startsWith("00:00.4"));
        QVERIFY(lines[2].endsWith("\tThank you very much."));

        const test::ToolRun srt = test::runTool({"align", m_wav, m_text, "--format", "srt"});
        QCOMPARE(srt.exitCode, 0);
        // SRT cues are numbered and separated by CRLF, so "\r\n3\r\n" shows there is a third cue.
        QVERIFY(srt.out.contains("\r\n3\r\n"));
        const test::ToolRun json = test::runTool({"align", m_wav, m_text, "--format", "json"});
        QCOMPARE(json.exitCode, 0);
        QVERIFY(json.out.startsWith("[{\"start_ms\": "));
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString wav = path("lesson.wav"), text = path("lesson.txt");
        // Usage mistakes and unreadable inputs give exit code 2; only the silent recording, which
        // is read but holds no speech, gives 1.
        QTest::newRow("mistyped option") << QStringList{"align", wav, text, "--fromat", "srt"} << 2 << "unknown option";
        QTest::newRow("unknown format") << QStringList{"align", wav, text, "--format", "vtt"} << 2 << "unknown format";
        QTest::newRow("one file") << QStringList{"align", wav} << 2 << "usage";
        QTest::newRow("library alone") << QStringList{"align", wav, text, "--library", path("x.lrt")} << 2 << "go together";
        QTest::newRow("no text file") << QStringList{"align", wav, path("missing.txt")} << 2 << "cannot read the text";
        QTest::newRow("no media file") << QStringList{"align", path("missing.wav"), text} << 2 << "cannot read the recording";
        QTest::newRow("media no sound") << QStringList{"align", path("noise.mp3"), text} << 2 << "cannot read the recording";
        QTest::newRow("no letters") << QStringList{"align", wav, path("digits.txt")} << 2 << "没有可以对时";
        QTest::newRow("silent recording") << QStringList{"align", path("silent.wav"), text} << 1 << "没有听到";
    }
    void refusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // These files are written on every row before the run, because the rows name them only by
        // path.
        QVERIFY(writeFileAtomically(path("noise.mp3"), QByteArray(4000, 'z')));
        QVERIFY(writeFileAtomically(path("digits.txt"), "123\n---\n"));
        QVERIFY(writeFileAtomically(path("silent.wav"), silence()));
        const test::ToolRun run = test::runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        // A refusal prints nothing on stdout.
        QVERIFY(run.out.isEmpty());
    }

    // The marks go into the lesson's text and tree; a lesson with another text is refused and the
    // library file keeps its bytes.
    void writesTheMarksIntoALesson()
    {
        const QString library = path("lib.lrt");
        QVERIFY(TextLibrary::createLibrary(library));
        TextLibrary lib;
        lib.setCurrentPath(library);
        QVERIFY(lib.load());
        const QString lessonText = lessonTextRtf({{0, Script.join(u"\n"_qs) + u"\n图书馆在哪里？"_qs}}, u"note"_qs);
        // Both lessons use the same recording; only the first one's text matches the script.
        QVERIFY(appendLesson(lib.content(), m_wav, lessonText, {}));
        QVERIFY(appendLesson(lib.content(), m_wav, lessonTextRtf({{0, u"Something else entirely."_qs}}), {}));
        QVERIFY(lib.save());
        const QByteArray before = fileBytes(library);

        // The lesson whose text is something else must be refused with exit code 1 and the
        // library's bytes left as they were.
        const test::ToolRun other = test::runTool({"align", m_wav, m_text, "--library", library, "--lesson", "5"});
        QCOMPARE(other.exitCode, 1);
        QCOMPARE(fileBytes(library), before);

        const test::ToolRun run = test::runTool({"align", m_wav, m_text, "--library", library, "--lesson", "3"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(lib.load());
        QCOMPARE(lib.node(2).captionText(), m_wav);
        // 000:000, then one mark per sentence, in time order.
        QCOMPARE(lib.nodeCount(), 2 + 5 + 2);
        const QString plain = plainTextOfRtf(lib.node(2).richTextString());
        QVERIFY2(plain.startsWith(u"【000:000】【000:0"_qs), qPrintable(plain));
        // Four marks: 000:000 plus one for each English sentence; the Chinese line gets none.
        QCOMPARE(plain.count(u'【'), 4);
        // Line breaks in the plain text are CRLF; the Chinese line stays right after the last
        // sentence.
        QVERIFY(plain.contains(u"】Thank you very much.\r\n图书馆在哪里？"_qs));
        QVERIFY(plain.contains(u"<备注>"_qs));
        // Nodes 3 to 6 are the four marks, and each one's caption must appear in brackets in the
        // lesson text.
        for (int n = 3; n < 7; ++n)
            QVERIFY(plain.contains(u"【"_qs + lib.node(n).captionText() + u"】"_qs));
        QCOMPARE(lib.node(7).captionText(), m_wav); // the next lesson is untouched
    }
};

QTEST_GUILESS_MAIN(AlignToolTest)
#include "align_tool_test.moc"

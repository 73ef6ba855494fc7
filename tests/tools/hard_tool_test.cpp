/*
 * Runs the tool's hard command, which lists the sentences marked hard for a course or library
 * file. Each test writes the data file and its side file of hard marks through core code, then
 * runs the tool and reads its JSON output. The output gives the side file's path, a count of marks
 * whose sentence no longer matches, and one entry for each matching mark with its lesson, start,
 * text and review state.
 */
#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "core/learner/course_sentence_key.h"
#include "core/practice/hard_queue_file.h"
#include "core/practice/side_file.h"
#include "core/repeater/library_sentence_key.h"
#include "core/repeater/text_library.h"
#include "support/library_shape.h"
#include "support/tool_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

using test::fileBytes;

namespace {

// Builds one course record. The body is set only when one is given, so a null string leaves the
// record's default.
CourseRecord record(qint32 kind, const QString &label, const QString &body = {})
{
    CourseRecord r;
    r.kind = kind;
    r.setLabelText(label);
    if (!body.isNull())
        r.setBodyText(body);
    return r;
}

QList<CourseRecord> records()
{
    // The first record carries a media path, from which the listing takes the lesson name 第1课. The
    // next three records carry start labels 0, 25 and 61, each with English and Chinese text.
    return {record(0, u"H:\\real\\media\\第1课.mp3"_qs), record(1, u"0"_qs, u"Good morning, sir.早上好，先生。"_qs),
            record(1, u"25"_qs, u"How are you today?你今天好吗？"_qs), record(1, u"61"_qs, u"Fine, thank you.很好，谢谢。"_qs)};
}

void saveQueue(const QString &dataFile, const HardQueue &queue)
{
    // The side file sits beside the data file with the hard suffix. A save that returns a
    // non-empty message fails the test.
    SideFile file(sideFilePath(dataFile, HardFileSuffix), HardFileFormat, u"难句记录"_qs);
    QCOMPARE(file.save(hardQueueToJson(queue)), QString());
}

} // namespace

class HardToolTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheHardSentencesOfACourse()
    {
        QTemporaryDir dir;
        const QString course = dir.filePath(u"课本.yin"_qs);
        QVERIFY(writeFileAtomically(course, encodeCourse(records())));
        const QList<CourseRecord> r = records();
        const QDate today = QDate::currentDate();
        HardQueue queue;
        // The sentence at start 25 is marked three days ago and so is due. The sentence at start 0
        // is marked today and heard once, which gives it step 1 with its next date tomorrow.
        queue.mark(*courseSentenceKey(r, 0, 2), today.addDays(-3));
        queue.mark(*courseSentenceKey(r, 0, 1), today);
        queue.heard(*courseSentenceKey(r, 0, 1), today, false);
        // This key's start, 60, no longer matches the course's 61, so the mark is counted in
        // changed and not listed.
        SentenceKey changed = *courseSentenceKey(r, 0, 3);
        changed.start = u"60"_qs;
        queue.mark(changed, today);
        saveQueue(course, queue);

        const test::ToolRun run = test::runTool({"hard", course});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(o["file"].toString(), dir.filePath(u"课本.hard"_qs));
        QCOMPARE(o["changed"].toInt(), 1);
        const QJsonArray sentences = o["sentences"].toArray();
        // Two of the three marks are listed.
        QCOMPARE(sentences.size(), 2);
        const QJsonObject first = sentences[0].toObject();
        QCOMPARE(first["lesson"].toString(), u"第1课"_qs);
        QCOMPARE(first["start"].toString(), u"25"_qs);
        QCOMPARE(first["text"].toString(), u"How are you today?"_qs);
        // The next date of the first entry is its mark date, three days ago, so it is due.
        QCOMPARE(first["next"].toString(), today.addDays(-3).toString(Qt::ISODate));
        QVERIFY(first["due"].toBool());
        const QJsonObject second = sentences[1].toObject();
        QCOMPARE(second["step"].toInt(), 1);
        QCOMPARE(second["next"].toString(), today.addDays(1).toString(Qt::ISODate));
        QVERIFY(!second["due"].toBool());
        QVERIFY(!second["mastered"].toBool());
    }

    void listsTheHardMarksOfALibrary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"real.lrt"_qs);
        TextLibrary library;
        // The tool lists the key of node 2 with start 000:153, and with the lesson taken from the
        // relative media path.
        library.content() = test::libraryOfShape(u"media/第1课.mp3(000:000,000:153)"_qs);
        library.setCurrentPath(path);
        QVERIFY(library.save());
        HardQueue queue;
        queue.mark(*librarySentenceKey(library, 2), QDate::currentDate());
        saveQueue(path, queue);
        const test::ToolRun run = test::runTool({"hard", path});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject item = QJsonDocument::fromJson(run.out).object()["sentences"].toArray()[0].toObject();
        QCOMPARE(item["lesson"].toString(), u"media/第1课.mp3"_qs);
        QCOMPARE(item["start"].toString(), u"000:153"_qs);
    }

    // A listing never moves or rewrites anything.
    void failsOnFilesItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<QByteArray>("side");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        const QByteArray good = encodeCourse(records());
        // A missing side file is not an error. Because the expected message is empty, the contains
        // check passes for any error output.
        QTest::newRow("no side file: nothing is hard") << good << QByteArray() << 0 << QByteArray();
        QTest::newRow("a corrupt side file") << good << QByteArray("{oops") << 1 << QByteArray("cannot read hard sentences");
        QTest::newRow("another program's file") << good << QByteArray(R"({"format": "x", "version": 1})") << 1
                                                << QByteArray("not a lirra-hard-sentences file");
        // Three zero bytes are not a readable course.
        QTest::newRow("an unreadable course") << QByteArray(3, '\0') << QByteArray() << 1 << QByteArray("cannot read course");
    }
    void failsOnFilesItCannotRead()
    {
        QFETCH(QByteArray, course);
        QFETCH(QByteArray, side);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"c.yin"_qs);
        QVERIFY(writeFileAtomically(path, course));
        // An empty side value in a row means no side file is written at all.
        if (!side.isEmpty())
            QVERIFY(writeFileAtomically(dir.filePath(u"c.hard"_qs), side));
        const test::ToolRun run = test::runTool({"hard", path});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), run.err.constData());
        if (!side.isEmpty())
            QCOMPARE(fileBytes(dir.filePath(u"c.hard"_qs)), side);
        // A side file that fails to read is not copied to a .bad file, and the course bytes stay
        // the same.
        QVERIFY(!QFile::exists(dir.filePath(u"c.hard.bad"_qs)));
        QCOMPARE(fileBytes(path), course);
    }

    void usage()
    {
        QCOMPARE(test::runTool({"hard"}).exitCode, 2);
        // Exactly one file argument is accepted. Giving none or two is a usage error.
        QCOMPARE(test::runTool({"hard", "a.yin", "b.yin"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(HardToolTest)
#include "hard_tool_test.moc"

/*
 * Tests the side files kept next to a course or library file: how a side file's path comes from
 * the data file's path, a hard-sentence queue saved and read back through JSON, and how the store
 * behaves when the file on disk is bad, unreadable or cannot be written. Files that fail to parse
 * are renamed aside with their bytes intact, and only the first problem of a kind reaches the
 * message sink. HardSentenceStore::open takes the data file's path, and each later setMarked call
 * saves at once, so these tests check the disk straight after each call.
 */
#include "core/practice/hard_queue_file.h"
#include "core/practice/hard_sentence_store.h"
#include "core/practice/side_file.h"

#include "support/file_bytes.h"
#include "support/recording_message_sink.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {
// A fixed day keeps every due date in the saved file the same from run to run.
const QDate Day0(2026, 3, 1);

// The lesson path has a backslash and non-ASCII text, and the sentence text has double quotes, so
// a round trip only matches if the JSON writer and reader escape them.
SentenceKey key(int n)
{
    return {QStringLiteral("H:\\课本\\第1课.mp3"), QString::number(n * 20), QString::number(n * 20 + 20),
            QStringLiteral("Sentence %1 \"quoted\".第%1句。").arg(n)};
}

// Builds the raw bytes of a side file. The format name and version can be changed to make files
// from another program or a later version, and the sentence list goes in verbatim, so it may hold
// any JSON text.
QByteArray hardFile(const QByteArray &sentences, const QByteArray &format = "lirra-hard-sentences", int version = 1)
{
    return "{\"format\": \"" + format + "\", \"version\": " + QByteArray::number(version) + ", \"sentences\": " + sentences + "}";
}

// A valid entry: step 2, marked on day 0, heard on day 1, due on day 2. The bad rows below are
// made by text replacement, so each replaced substring must appear here exactly as written,
// spacing included.
const QByteArray GoodEntry = R"({"lesson": "a", "start": "0", "end": "20", "text": "t", "step": 2, "due": "2026-03-03",
                                  "marked": "2026-03-01", "heard": "2026-03-02", "mastered": false})";
} // namespace

class SideFileTest : public QObject {
    Q_OBJECT
private slots:
    // Only the last extension is replaced. With no extension, and for a name made only of a
    // leading dot, the suffix is appended. A data file that already ends in .hard gets a second
    // .hard, so the side file never has the same path as its data file.
    void sideFilePaths_data()
    {
        QTest::addColumn<QString>("dataFile");
        QTest::addColumn<QString>("sideFile");
        QTest::newRow("course") << "/d/yinfile/课本.yin" << "/d/yinfile/课本.hard";
        QTest::newRow("library") << "/d/reallrt/real.lrt" << "/d/reallrt/real.hard";
        QTest::newRow("two dots") << "/d/a.b.lrt" << "/d/a.b.hard";
        QTest::newRow("no extension") << "/d/course" << "/d/course.hard";
        QTest::newRow("hidden file") << "/d/.yin" << "/d/.yin.hard";
        QTest::newRow("a data file named like its side file") << "/d/x.hard" << "/d/x.hard.hard";
    }
    void sideFilePaths()
    {
        QFETCH(QString, dataFile);
        QFETCH(QString, sideFile);
        QCOMPARE(sideFilePath(dataFile, HardFileSuffix), sideFile);
    }

    // Key 1 is left untouched, key 2 is heard and key 3 fails, so the saved entries differ in step
    // and due day.
    void aQueueSurvivesItsFile()
    {
        HardQueue queue;
        for (int n = 1; n <= 3; ++n)
            queue.mark(key(n), Day0);
        queue.heard(key(2), Day0, false);
        queue.heard(key(3), Day0, true);
        QTemporaryDir dir;
        SideFile file(dir.filePath(u"c.hard"_qs), HardFileFormat, u"难句记录"_qs);
        // An empty string from save means it succeeded; any other value is the error text.
        QCOMPARE(file.save(hardQueueToJson(queue)), QString());
        HardQueue read;
        SideFile again(dir.filePath(u"c.hard"_qs), HardFileFormat, u"难句记录"_qs);
        // load hands the parsed object to the callback, which fills the queue or sets the error
        // text; an empty result again means success.
        QCOMPARE(again.load([&](const QJsonObject &o, QString *e) { return hardQueueFromJson(o, &read, e); }), QString());
        QCOMPARE(again.status(), SideFile::Status::Read);
        QCOMPARE(read.entries(), queue.entries());
    }

    // A file that is not understood is moved aside, byte for byte, and the program starts afresh.
    void badFilesAreKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length of 9 is needed because the literal starts with a NUL byte, which
        // would otherwise end the array at once.
        QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("JSON but not an object") << QByteArray("[1, 2]");
        QTest::newRow("another program's file") << hardFile("[]", "something-else");
        QTest::newRow("a later version") << hardFile("[]", "lirra-hard-sentences", 2);
        QTest::newRow("no sentence list") << QByteArray(R"({"format": "lirra-hard-sentences", "version": 1})");
        QByteArray badStep = GoodEntry;
        badStep.replace("\"step\": 2", "\"step\": 8");
        // The good entry comes first, so one bad entry throws away the whole file rather than just
        // itself, as the queue size of 0 below shows.
        QTest::newRow("a step beyond the plan") << hardFile("[" + GoodEntry + ", " + badStep + "]");
        QByteArray fraction = GoodEntry;
        fraction.replace("\"step\": 2", "\"step\": 1.5");
        QTest::newRow("a fractional step") << hardFile("[" + fraction + "]");
        QByteArray badDate = GoodEntry;
        // A date that cannot exist in the calendar, so it must fail to parse rather than be moved
        // to a nearby day.
        badDate.replace("2026-03-03", "2026-02-30");
        QTest::newRow("an impossible date") << hardFile("[" + badDate + "]");
        QByteArray nullDue = GoodEntry;
        nullDue.replace("\"due\": \"2026-03-03\"", "\"due\": null");
        QTest::newRow("no due day") << hardFile("[" + nullDue + "]");
        QByteArray number = GoodEntry;
        // The start position is stored as a string, so a JSON number in its place counts as
        // damage.
        number.replace("\"start\": \"0\"", "\"start\": 0");
        QTest::newRow("a number for a text") << hardFile("[" + number + "]");
    }
    void badFilesAreKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"课本.hard"_qs);
        QVERIFY(writeFileBytes(path, bytes));
        RecordingMessageSink sink;
        // The store reports through the sink, so the test can count how many messages the user
        // would see.
        HardSentenceStore store(sink, u"Lirra之音"_qs);
        // open is given the data file's path and looks at the .hard file beside it.
        store.open(dir.filePath(u"课本.yin"_qs));
        QCOMPARE(store.queue().size(), 0);
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(sink.messages[0].text.startsWith(u"难句记录文件已损坏或不是本程序的文件：\n"_qs + path));
        QVERIFY(sink.messages[0].text.contains(u"原文件已另存为：\n"_qs + path + u".bad"_qs));
        // The kept copy must hold the original bytes, even the NUL and non-JSON rows.
        QCOMPARE(fileBytes(path + u".bad"_qs), bytes);
        // The next mark writes a new file; the kept copy stays.
        QVERIFY(store.setMarked(key(1), true, Day0));
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(QFile::exists(path));
        QCOMPARE(fileBytes(path + u".bad"_qs), bytes);
    }

    // An older kept copy is never overwritten: the second bad file takes the next free name,
    // .bad.2.
    void aSecondBadFileDoesNotReplaceTheFirstCopy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"c.hard"_qs);
        QVERIFY(writeFileBytes(path + u".bad"_qs, "first"));
        QVERIFY(writeFileBytes(path, "second"));
        RecordingMessageSink sink;
        HardSentenceStore store(sink, {});
        store.open(dir.filePath(u"c.yin"_qs));
        QCOMPARE(fileBytes(path + u".bad"_qs), QByteArray("first"));
        QCOMPARE(fileBytes(path + u".bad.2"_qs), QByteArray("second"));
    }

    // A side file that cannot be read is told once and never written over.
    void anUnreadableFileIsNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"c.hard"_qs);
        // A folder at the side file's path makes reading fail in a different way from a file that
        // parses badly.
        QVERIFY(QDir().mkdir(path)); // a folder where the file should be
        RecordingMessageSink sink;
        HardSentenceStore store(sink, {});
        store.open(dir.filePath(u"c.yin"_qs));
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(sink.messages[0].text.startsWith(u"难句记录文件无法读取：\n"_qs + path));
        // Marking still succeeds and is held in memory, but nothing is written, so the folder
        // stays in place and no .bad copy appears.
        QVERIFY(store.setMarked(key(1), true, Day0)); // kept in memory for this session
        QVERIFY(store.isMarked(key(1)));
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFile::exists(path + u".bad"_qs));
    }

    // The folder is removed after open, so the path is already chosen and each save fails.
    void aFailingSaveIsToldOnceUntilASaveSucceeds()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"gone"_qs);
        QVERIFY(QDir().mkdir(folder));
        RecordingMessageSink sink;
        HardSentenceStore store(sink, {});
        store.open(folder + u"/c.yin"_qs);
        QVERIFY(QDir(folder).removeRecursively()); // the folder vanishes: saves fail
        QVERIFY(store.setMarked(key(1), true, Day0));
        QVERIFY(store.setMarked(key(2), true, Day0));
        // Two failing saves still give only one message.
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(sink.messages[0].text.startsWith(u"难句记录保存失败：\n"_qs + folder + u"/c.hard"_qs));
        QVERIFY(QDir().mkdir(folder));
        // Once the folder is back, this save succeeds and writes the file; the message count stays
        // at 1, so a success adds no message of its own.
        QVERIFY(store.setMarked(key(3), true, Day0));
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(QFile::exists(folder + u"/c.hard"_qs));
    }
};

QTEST_GUILESS_MAIN(SideFileTest)
#include "side_file_test.moc"

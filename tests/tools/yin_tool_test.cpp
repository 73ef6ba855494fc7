/*
 * Tests the tool's "yin" command on course files and its "plan slots" command. A course is encoded
 * with course_codec, then rewritten into an older layout by removing four bytes. The tests check
 * that "dump" and "lessons" read that older file, that "resave" turns it back into exactly the
 * current encoding, and that every verb refuses a three-byte file without touching it.
 */
#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "support/tool_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

using test::fileBytes;

namespace {

QList<CourseRecord> records()
{
    // The header gets std::nullopt as its last field while the sentence gets {}. The dump test
    // below expects the first record's body to be JSON null.
    CourseRecord header{0, 3, 13189, {}, std::nullopt};
    // A Windows path with a folder: "lessons" reports only "第1课", without the folder or the
    // extension.
    header.setLabelText(u"H:\\real\\media\\第1课.mp3"_qs);
    CourseRecord sentence{1, 3, 1, {}, {}};
    sentence.setLabelText(u"153"_qs);
    // The body holds an English sentence, a double quote and a Chinese sentence. "lessons" must
    // split off "Good morning, sir." as the English text.
    sentence.setBodyText(u"Good morning, sir.\"早上好，先生。"_qs);
    return {header, sentence};
}

} // namespace

class YinToolTest : public QObject {
    Q_OBJECT
private slots:
    void dumpsListsAndUpgradesAnOlderFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.yin");
        const QByteArray current = encodeCourse(records());
        // Dropping bytes 4 to 7 of the current encoding gives the file that "dump" reports as
        // layout "old".
        QVERIFY(writeFileAtomically(path, current.left(4) + current.mid(8)));

        const test::ToolRun dump = test::runTool({"yin", "dump", path});
        QCOMPARE(dump.exitCode, 0);
        const QJsonObject d = QJsonDocument::fromJson(dump.out).object();
        QCOMPARE(d["layout"].toString(), "old");
        QCOMPARE(d["recordCount"].toInt(), 2);
        QVERIFY(d["records"].toArray()[0].toObject()["body"].isNull());

        const test::ToolRun lessons = test::runTool({"yin", "lessons", path});
        QCOMPARE(lessons.exitCode, 0);
        const QJsonObject lesson = QJsonDocument::fromJson(lessons.out).object()["lessons"].toArray()[0].toObject();
        QCOMPARE(lesson["name"].toString(), u"第1课"_qs);
        QCOMPARE(lesson["rows"].toArray()[0].toObject()["english"].toString(), "Good morning, sir.");

        QCOMPARE(test::runTool({"yin", "resave", path}).exitCode, 0);
        // After "resave", the file must equal the current encoding byte for byte, so the upgrade
        // loses nothing.
        QCOMPARE(fileBytes(path), current);
    }

    void refusesUnreadableFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.yin");
        // Three zero bytes are too short for any layout, so every verb below must exit with 1 and
        // write a message.
        QVERIFY(writeFileAtomically(path, QByteArray(3, '\0')));
        for (const char *verb : {"dump", "lessons", "resave"}) {
            const test::ToolRun run = test::runTool({"yin", verb, path});
            QCOMPARE(run.exitCode, 1);
            QVERIFY(!run.err.isEmpty());
        }
        // "resave" must not have replaced the unreadable file.
        QCOMPARE(fileBytes(path), QByteArray(3, '\0'));
    }

    void printsPlanSlots()
    {
        const test::ToolRun run = test::runTool({"plan", "slots", "3"});
        QCOMPARE(run.exitCode, 0);
        // For 3, the slots start at [1, 1] and end at [36, 3].
        QVERIFY(run.out.startsWith("[[1, 1], [2, 1], [2, 2], [3, 1]"));
        QVERIFY(run.out.trimmed().endsWith("[36, 3]]"));
    }
};

QTEST_GUILESS_MAIN(YinToolTest)
#include "yin_tool_test.moc"

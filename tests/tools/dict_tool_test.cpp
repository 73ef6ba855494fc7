/*
 * Runs the tool's dict commands as a separate process against files in temporary folders. build
 * turns a small all.js word list into three dictionary files, and lookup searches those files by
 * an English word. Each test writes its input first and then runs build, so lookup reads whatever
 * that build left in the output folder.
 */
#include "support/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

namespace {

// Sample word list. The lookups below find its first and third entries through English words.
const QByteArray Sample = R"js(export default {"all":[
["跑","跑","pao3",["to run","to run away"],[],[]],
["蘋果","苹果","ping2 guo3","apple",[],[0,67]],
["英語","英语","Ying1 yu3","English (language)",[],[]]
],"variantLookup":[],"classifierLookup":[]})js";

// Returns true only when the file opens for writing and every byte is written, so a short write
// counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class DictToolTest : public QObject {
    Q_OBJECT
private slots:
    void buildThenLookUp()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("all.js"), Sample));
        const QString out = dir.filePath("dict");
        const test::ToolRun built = test::runTool({"dict", "build", dir.filePath("all.js"), out});
        QCOMPARE(built.exitCode, 0);
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"lirra-cedict.dict.dz", "lirra-cedict.idx", "lirra-cedict.ifo"}));

        const test::ToolRun running = test::runTool({"dict", "lookup", "running", out});
        QCOMPARE(running.exitCode, 0);
        // A lookup of running prints the matched word run and the Chinese form, so the output is
        // more than an echo of the query. The ENGLISH lookup below shows that matching ignores
        // case.
        QCOMPARE(QString::fromUtf8(running.out), QStringLiteral("run   跑\n"));
        QCOMPARE(QString::fromUtf8(test::runTool({"dict", "lookup", "ENGLISH", out}).out), QStringLiteral("English   英语\n"));
        const test::ToolRun none = test::runTool({"dict", "lookup", "zebra", out});
        // A word with no entry exits with 1 and prints nothing.
        QCOMPARE(none.exitCode, 1);
        QVERIFY(none.out.isEmpty());
    }

    void aWrongFileWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not all.js") << QByteArray("hello");
        // This row is valid syntax, so the failure it expects comes from the content, not from
        // parsing.
        QTest::newRow("no English word") << QByteArray(R"(export default {"all":[["李","李","Li3","surname Li",[],[]]]})");
    }
    void aWrongFileWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("all.js"), bytes));
        const QString out = dir.filePath("dict");
        const test::ToolRun run = test::runTool({"dict", "build", dir.filePath("all.js"), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.err.isEmpty());
        // A failed build must not leave a partial output folder behind.
        QVERIFY(!QDir(out).exists());
        QCOMPARE(test::runTool({"dict", "build", dir.filePath("missing.js"), out}).exitCode, 1);
        QCOMPARE(test::runTool({"dict", "lookup", "run", out}).exitCode, 1);
        // An unknown subcommand is a usage error with exit 2, unlike the exit-1 failures above.
        QCOMPARE(test::runTool({"dict", "frobnicate"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(DictToolTest)
#include "dict_tool_test.moc"

/*
 * Runs the tool's lrt commands, new, dump and copy, as a separate process on library files in
 * temporary folders. new writes the template and refuses an existing file. dump prints the nodes
 * as JSON with keys in a fixed order, and copy must reproduce its input byte for byte. Unreadable
 * input gives exit 1 with a one-line message that names the file, and bad arguments give exit 2.
 */
#include "core/common/atomic_file.h"
#include "core/repeater/library_codec.h"
#include "support/library_builder.h"
#include "support/tool_runner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

using test::fileBytes;

namespace {
test::ToolRun tool(const QStringList &arguments)
{
    // Shorthand for runTool, so each call fits on one line.
    return test::runTool(arguments);
}
} // namespace

class LrtToolTest : public QObject {
    Q_OBJECT
private slots:
    void newWritesTheTemplateAndNeverOverwrites()
    {
        QTemporaryDir dir;
        // The name has a space and non-Latin letters, to check that the path reaches the tool
        // intact.
        const QString path = dir.filePath("新 库.lrt");
        QCOMPARE(tool({"lrt", "new", path}).exitCode, 0);
        QCOMPARE(fileBytes(path), libraryTemplate());

        // An existing file, whatever its bytes, must stop new and stay unchanged.
        QVERIFY(writeFileAtomically(path, "keep"));
        const test::ToolRun again = tool({"lrt", "new", path});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains("exists"));
        QCOMPARE(fileBytes(path), QByteArray("keep"));
    }

    void dumpPrintsTheNodes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.lrt");
        QVERIFY(writeFileAtomically(path, libraryTemplate()));
        const test::ToolRun run = tool({"lrt", "dump", path});
        QCOMPARE(run.exitCode, 0);
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json["nodeCount"].toInt(), 2);
        // The template has two nodes, so each per-node list has two entries.
        QCOMPARE(json["savedTextLength"].toArray(), (QJsonArray{0, 0}));
        const QJsonArray nodes = json["nodes"].toArray();
        QCOMPARE(nodes.size(), 2);
        const QJsonObject second = nodes[1].toObject();
        QCOMPARE(second["index"].toInt(), 2);
        QCOMPARE(second["expanded"].toInt(), 1);
        QCOMPARE(second["relativeIndex"].toInt(), 1);
        QCOMPARE(second["relation"].toInt(), 4);
        QCOMPARE(second["caption"].toString(), QStringLiteral("000:000"));
        QCOMPARE(nodes[0].toObject()["caption"].toString(), QStringLiteral("H:\\real\\media\\第60课.mp3"));
        // The lesson's rich text is printed as raw RTF escapes, not decoded.
        QVERIFY(nodes[0].toObject()["richText"].toString().contains("\\'a1\\'be000:000"));
        // Keys come in the documented order.
        QVERIFY(run.out.startsWith("{\"nodeCount\": 2, \"savedTextLength\": [0, 0], \"spareLong\": [0, 0], \"nodes\": [{\"index\": 1,"));
    }

    void unreadableFilesNameFileAndReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // A header count of zero, and a count far larger than the file could hold, must both be
        // refused.
        QTest::newRow("count 0") << test::LibraryBytes::header(0).bytes;
        QTest::newRow("huge count") << test::LibraryBytes().int32(2000000000).bytes;
        // The template cut to its first 500 bytes.
        QTest::newRow("truncated") << libraryTemplate().left(500);
    }
    void unreadableFilesNameFileAndReason()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.lrt");
        QVERIFY(writeFileAtomically(path, bytes));
        // dump and copy must fail in the same way on the same bytes.
        for (const QStringList &args : {QStringList{"lrt", "dump", path}, QStringList{"lrt", "copy", path, dir.filePath("out.lrt")}}) {
            const test::ToolRun run = tool(args);
            QCOMPARE(run.exitCode, 1);
            QVERIFY(run.out.isEmpty());
            // The error is exactly one line, and it contains the path.
            QCOMPARE(run.err.count('\n'), 1);
            QVERIFY(run.err.contains(path.toUtf8()));
        }
        // A failed copy creates no output file.
        QVERIFY(!QFile::exists(dir.filePath("out.lrt")));
        QVERIFY(tool({"lrt", "dump", dir.filePath("missing.lrt")}).err.contains("missing.lrt"));
    }

    void copyIsByteExact()
    {
        test::LibraryBytes b = test::LibraryBytes::header(2);
        // The two nodes are built byte by byte, so copy is checked against bytes that the tool's
        // own writer did not produce.
        b.node(0, 1, 1, "lesson.mp3", "{\\rtf1 a}").node(1, 1, 4, "000:123", " ");
        QTemporaryDir dir;
        QVERIFY(writeFileAtomically(dir.filePath("in.lrt"), b.bytes));
        QCOMPARE(tool({"lrt", "copy", dir.filePath("in.lrt"), dir.filePath("out.lrt")}).exitCode, 0);
        QCOMPARE(fileBytes(dir.filePath("out.lrt")), b.bytes);
    }

    void usageErrors()
    {
        QCOMPARE(tool({}).exitCode, 2);
        QCOMPARE(tool({"lrt"}).exitCode, 2);
        QCOMPARE(tool({"lrt", "dump"}).exitCode, 2);
        QCOMPARE(tool({"nonsense"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(LrtToolTest)
#include "lrt_tool_test.moc"

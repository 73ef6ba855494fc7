/*
 * Runs the tool's rtf commands. text prints the plain text of an RTF file, and normalize reads one
 * file and writes another. The expected output of normalize is computed here with readRtf and
 * writeRtf, so the tool must match that round trip exactly.
 */
#include "core/common/atomic_file.h"
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"
#include "core/richtext/template_lessons.h"
#include "support/tool_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using lirra::test::templateRtf;

using test::fileBytes;
using test::runTool;

class RtfToolTest : public QObject {
    Q_OBJECT
private slots:
    void textPrintsThePlainText_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        // The same template RTF stored as single-byte text and as UTF-16 after a byte-order mark.
        // Both must print the same text.
        QTest::newRow("7-bit file") << templateRtf(0).toLatin1();
        QByteArray utf16("\xff\xfe");
        // Appends the raw UTF-16 code units after the mark, two bytes each.
        utf16.append(reinterpret_cast<const char *>(templateRtf(0).utf16()), templateRtf(0).size() * 2);
        QTest::newRow("UTF-16LE file with byte-order mark") << utf16;
    }
    void textPrintsThePlainText()
    {
        QFETCH(QByteArray, fileBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("课文.rtf"));
        QVERIFY(writeFileAtomically(path, fileBytes));
        const test::ToolRun run = runTool({QStringLiteral("rtf"), QStringLiteral("text"), path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("【000:000】\r\n\r\n<备注>\r\n\r\n"));
    }

    void normalizeRewritesAndKeepsTheTargetOnFailure()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.rtf"));
        const QString out = dir.filePath(QStringLiteral("out.rtf"));
        // A font with a charset and a pair of hex-escaped bytes. The normalized file must read
        // back as 你.
        QVERIFY(writeFileAtomically(in, "{\\rtf1{\\fonttbl{\\f0\\fcharset134 x;}}\\f0\\b \\'c4\\'e3\\par}"));
        QCOMPARE(runTool({QStringLiteral("rtf"), QStringLiteral("normalize"), in, out}).exitCode, 0);
        const QByteArray written = fileBytes(out);
        QCOMPARE(written, writeRtf(readRtf(QString::fromLatin1(fileBytes(in)))).toLatin1());
        QCOMPARE(readRtf(QString::fromLatin1(written)).plainText(), QStringLiteral("你\r\n"));

        // A missing input fails with exit 1, and out keeps the bytes written by the earlier run.
        QCOMPARE(runTool({QStringLiteral("rtf"), QStringLiteral("normalize"), dir.filePath(QStringLiteral("missing")), out})
                     .exitCode,
                 1);
        QCOMPARE(fileBytes(out), written);
        // text with no file is a usage error.
        QCOMPARE(runTool({QStringLiteral("rtf"), QStringLiteral("text")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(RtfToolTest)
#include "rtf_tool_test.moc"

/*
 * Checks that the full help, each command's own help and the manual pages agree. The full help is
 * split into usage lines. For each one, help NAME and NAME --help must print the same text, that
 * text must appear inside the full help, and the manual must carry the same form on a bold line.
 * Unknown commands and bad help requests must be usage errors, and the program's manual must name
 * certain files and a variable.
 */
#include "support/tool_runner.h"

#include <QRegularExpression>
#include <QTest>

using namespace lirra;

namespace {

// The manual page as plain text: escapes and font changes removed.
QString manualText(const QString &name)
{
    // LIRRA_SOURCE_DIR is fixed at build time, so the manual is read from the source tree. Escaped
    // hyphens become plain hyphens and font escapes such as \fB are removed, so forms compare as
    // plain text.
    QString text = QString::fromUtf8(test::fileBytes(QStringLiteral(LIRRA_SOURCE_DIR "/docs/man/") + name));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIR]")));
    return text;
}

// The usage forms of every command, as the full help lists them.
QStringList usages(const QString &help)
{
    QStringList forms;
    // The multiline option makes ^ and $ match at every line, so each usage line yields its text
    // after the program name.
    const QRegularExpression line(QStringLiteral("^usage: lirra-tool (.+)$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(help); it.hasNext();)
        forms << it.next().captured(1);
    return forms;
}

} // namespace

class HelpToolTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandHasHelpAndAManualEntry()
    {
        const test::ToolRun full = test::runTool({"--help"});
        QCOMPARE(full.exitCode, 0);
        QVERIFY(full.err.isEmpty());
        QCOMPARE(test::runTool({"help"}).out, full.out);
        const QStringList forms = usages(QString::fromUtf8(full.out));
        // This lower bound catches a help text that no longer fits the pattern, which would
        // otherwise leave the loop checking nothing.
        QVERIFY(forms.size() >= 10);
        const QString manual = manualText("lirra-tool.1");
        for (const QString &form : forms) {
            // The first word of the form is the command name.
            const QString name = form.section(QLatin1Char(' '), 0, 0);
            const test::ToolRun one = test::runTool({"help", name});
            QCOMPARE(one.exitCode, 0);
            QVERIFY(one.out.startsWith("usage: lirra-tool " + form.toUtf8() + "\n"));
            QVERIFY(full.out.contains(one.out));
            // The help command itself is not checked with --help.
            if (name != QLatin1String("help")) {
                const test::ToolRun option = test::runTool({name, "--help"});
                QCOMPARE(option.exitCode, 0);
                QCOMPARE(option.out, one.out);
            }
            // The manual must hold the form on a line of its own after .B lirra-tool.
            QVERIFY2(manual.contains(QStringLiteral("\n.B lirra-tool ") + form + QLatin1Char('\n')), qPrintable(form));
        }
    }

    void unknownCommandsAreUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"nosuch"};
        QTest::newRow("help of an unknown command") << QStringList{"help", "nosuch"};
        QTest::newRow("help of two commands") << QStringList{"help", "lrt", "yin"};
    }
    void unknownCommandsAreUsageErrors()
    {
        QFETCH(QStringList, arguments);
        const test::ToolRun run = test::runTool(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // Every row prints the general usage to the error stream and nothing to standard output.
        QVERIFY(run.err.contains("usage: lirra-tool COMMAND"));
    }

    void theProgramManualNamesItsFilesAndVariable()
    {
        const QString manual = manualText("lirra.1");
        for (const char *word : {"LIRRA_HOME", "reallrt", "yinfile", "fuduplan.ini", "mirlet.ini", "Startup", "lirra-tool launch"})
            QVERIFY2(manual.contains(QLatin1String(word)), word);
    }
};

QTEST_GUILESS_MAIN(HelpToolTest)
#include "help_tool_test.moc"

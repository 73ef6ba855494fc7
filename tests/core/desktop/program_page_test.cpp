/*
 * Tests how the help, home and download buttons pick what to open: a bundled manual page by name,
 * or a URL. helpPage and productPage take the stored setting, the data folder and a function that
 * classifies a path. kindOf classifies only fixed paths, so no disk is read. storedFileKindOnDisk
 * is then checked on real temporary files. The last test follows the settings keys through
 * showHelp and showProductPage to the calls the launcher records.
 */
#include "core/desktop/program_page.h"

#include "core/common/settings_store.h"
#include "support/fakes/fake_launcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

namespace {
// A file system of three names, everything else missing.
StoredFileKind kindOf(const QString &path)
{
    // Two of these paths are documents and two are programs; every other path counts as Missing.
    if (path == QStringLiteral("/home/u/宝典.pdf") || path == QLatin1String("/data/doc/help.html"))
        return StoredFileKind::Document;
    if (path == QLatin1String("/usr/bin/xterm") || path == QLatin1String("/home/u/run.desktop"))
        return StoredFileKind::Program;
    return StoredFileKind::Missing;
}
} // namespace

Q_DECLARE_METATYPE(lirra::ProgramPage)

class ProgramPageTest : public QObject {
    Q_OBJECT
private slots:
    void helpPageOfEachWindow_data()
    {
        QTest::addColumn<bool>("repeater");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ProgramPage>("expected");
        // These pages carry a manual page name and an empty URL; the rows below carry the reverse.
        const ProgramPage repeaterPage{"repeater.md", {}};
        const ProgramPage learnerPage{"learner.md", {}};
        QTest::newRow("repeater, nothing stored") << true << "" << repeaterPage;
        QTest::newRow("learner, nothing stored") << false << "" << learnerPage;
        // A stored document opens as a local file URL. This holds whether it is stored as a plain
        // path, a percent-encoded file address, a path relative to the data folder, or with blanks
        // around it.
        QTest::newRow("stored document") << true << "/home/u/宝典.pdf"
                                         << ProgramPage{{}, QUrl::fromLocalFile("/home/u/宝典.pdf")};
        QTest::newRow("stored document as a file address") << false << "file:///home/u/%E5%AE%9D%E5%85%B8.pdf"
                                                           << ProgramPage{{}, QUrl::fromLocalFile("/home/u/宝典.pdf")};
        QTest::newRow("relative to the data folder") << false << "doc/help.html"
                                                     << ProgramPage{{}, QUrl::fromLocalFile("/data/doc/help.html")};
        QTest::newRow("blanks around") << true << "  /home/u/宝典.pdf " << ProgramPage{{}, QUrl::fromLocalFile("/home/u/宝典.pdf")};
        // Web addresses are passed through unchanged.
        QTest::newRow("web address") << true << "https://example.com/help" << ProgramPage{{}, QUrl("https://example.com/help")};
        // A stored file that does not exist falls back to the calling window's own manual page.
        QTest::newRow("the old help file, missing") << true << "Lirra宝典.chm" << repeaterPage;
        // Programs and desktop entries are never opened, even through a file address, and the
        // fallback page is used instead.
        QTest::newRow("a program") << true << "/usr/bin/xterm" << repeaterPage;
        QTest::newRow("a desktop entry") << false << "/home/u/run.desktop" << learnerPage;
        QTest::newRow("a program as a file address") << true << "file:///usr/bin/xterm" << repeaterPage;
        // A script scheme, any other non-web scheme and an http address with no host also fall
        // back.
        QTest::newRow("script address") << true << "javascript:alert(1)" << repeaterPage;
        QTest::newRow("another scheme") << false << "ftp://example.com/help" << learnerPage;
        QTest::newRow("web address without host") << true << "http://" << repeaterPage;
        // Resolved against /data, this path becomes /usr/bin/xterm, which kindOf reports as a
        // program.
        QTest::newRow("climbs out of the data folder to a program") << true << "../usr/bin/xterm" << repeaterPage;
    }
    void helpPageOfEachWindow()
    {
        QFETCH(bool, repeater);
        QFETCH(QString, stored);
        QFETCH(ProgramPage, expected);
        QCOMPARE(helpPage(repeater ? HelpCaller::Repeater : HelpCaller::Learner, stored, "/data", kindOf), expected);
    }

    void homeAndDownload_data()
    {
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ProgramPage>("expected");
        // With nothing stored, Home shows about.md and Download shows install.md.
        QTest::newRow("home, nothing stored: about the program") << true << "" << ProgramPage{"about.md", {}};
        QTest::newRow("download, nothing stored: installing") << false << "" << ProgramPage{"install.md", {}};
        QTest::newRow("home address") << true << "https://example.com/" << ProgramPage{{}, QUrl("https://example.com/")};
        QTest::newRow("download address") << false << "http://example.com/get" << ProgramPage{{}, QUrl("http://example.com/get")};
        QTest::newRow("a program") << true << "/usr/bin/xterm" << ProgramPage{"about.md", {}};
        // Text with no scheme that is not an existing document is ignored.
        QTest::newRow("text that is no address") << false << "lirra.example" << ProgramPage{"install.md", {}};
        QTest::newRow("stored document") << true << "/home/u/宝典.pdf" << ProgramPage{{}, QUrl::fromLocalFile("/home/u/宝典.pdf")};
    }
    void homeAndDownload()
    {
        QFETCH(bool, home);
        QFETCH(QString, stored);
        QFETCH(ProgramPage, expected);
        QCOMPARE(productPage(home ? ProductPage::Home : ProductPage::Download, stored, "/data", kindOf), expected);
    }

    // storedFileKindOnDisk reads the real file system. A plain file is a document, and an
    // executable file or a .desktop file is a program. A folder or an absent name is Missing.
    void kindOnDisk()
    {
        QTemporaryDir dir;
        QFile doc(dir.filePath("宝典.html"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        QFile script(dir.filePath("run.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        // Only the owner's execute bit is added, and that is enough for the script to count as a
        // program.
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        QFile entry(dir.filePath("x.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        QCOMPARE(storedFileKindOnDisk(doc.fileName()), StoredFileKind::Document);
        QCOMPARE(storedFileKindOnDisk(script.fileName()), StoredFileKind::Program);
        QCOMPARE(storedFileKindOnDisk(entry.fileName()), StoredFileKind::Program);
        QCOMPARE(storedFileKindOnDisk(dir.path()), StoredFileKind::Missing);
        QCOMPARE(storedFileKindOnDisk(dir.filePath("none")), StoredFileKind::Missing);
    }

    // The settings keys each button reads, through to the launcher.
    void buttonsReadTheirKeys()
    {
        QTemporaryDir dir;
        const SettingsStore settings(dir.path());
        test::FakeLauncher launcher;
        // Before any key is saved, both buttons fall back to manual pages.
        showHelp(launcher, settings, dir.path(), HelpCaller::Learner);
        showProductPage(launcher, settings, dir.path(), ProductPage::Download);
        // Each button reads its own key in the Startup group of the mirlet store: helpfile,
        // homepage and downloadpage.
        settings.save("mirlet", "Startup", "helpfile", "https://example.com/help");
        settings.save("mirlet", "Startup", "homepage", "https://example.com/home");
        settings.save("mirlet", "Startup", "downloadpage", "https://example.com/get");
        showHelp(launcher, settings, dir.path(), HelpCaller::Repeater);
        showProductPage(launcher, settings, dir.path(), ProductPage::Home);
        showProductPage(launcher, settings, dir.path(), ProductPage::Download);
        // The launcher records manual pages as "manual NAME" and addresses as "open URL", in call
        // order.
        QCOMPARE(launcher.calls, (QStringList{"manual learner.md", "manual install.md", "open https://example.com/help",
                                              "open https://example.com/home", "open https://example.com/get"}));
    }
};

QTEST_GUILESS_MAIN(ProgramPageTest)
#include "program_page_test.moc"

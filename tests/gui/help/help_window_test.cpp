/*
 * Checks the help window over a manual folder: opening at a page, following links inside the
 * manual and refusing one that leaves it, going back and home, filtering the contents by a search
 * word, reporting a page the folder lacks, and the desktop launcher keeping a single help window
 * per owner. Each test gives the window a recording message sink, so the count and text of the
 * messages shown can be compared. The manual is either the source tree's docs folder with fixed
 * installation facts, or a temporary folder holding only an index page.
 */
#include "gui/help/help_window.h"

#include "gui/widgets/desktop_launcher.h"
#include "support/recording_message_sink.h"
#include "test_paths.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace lirra;
using namespace lirra::gui;

namespace {
// The manual comes from the source tree with fixed installation facts. The second fact is a data
// folder path, and the files page must show it with its reallrt subfolder, as
// opensAtThePageAndFollowsLinks checks.
ManualFolder writtenManual()
{
    return ManualFolder(QStringLiteral(LIRRA_SOURCE_DIR "/docs/manual"),
                        ManualFacts{"3.0", "/home/学习者/.local/share/lirra", "/c", "/k", {}, "/d"});
}
} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensAtThePageAndFollowsLinks()
    {
        test::RecordingMessageSink sink;
        HelpWindow help(writtenManual(), nullptr, &sink);
        QVERIFY(help.showPage("learner.md"));
        QVERIFY(help.isVisible());
        QCOMPARE(help.currentPage(), QStringLiteral("learner.md"));
        auto *page = help.findChild<QTextBrowser *>("page");
        QVERIFY(page->toPlainText().contains(QStringLiteral("黄金分割记忆法")));
        QVERIFY(help.windowTitle().contains(QStringLiteral("Lirra宝典")));
        auto *contents = help.findChild<QListWidget *>("contents");
        QCOMPARE(contents->count(), ManualFolder::pageFiles().size());
        QCOMPARE(contents->currentItem()->text(), QStringLiteral("Lirra之音（学习机）"));

        emit page->anchorClicked(QUrl("files.md"));
        QCOMPARE(help.currentPage(), QStringLiteral("files.md"));
        // The facts of this installation are in the page.
        QVERIFY(page->toPlainText().contains(QStringLiteral("/home/学习者/.local/share/lirra/reallrt/")));
        // learner.md is the only page before files.md, so after one step back the history holds
        // nothing older and the back button turns disabled.
        help.findChild<QPushButton *>("back")->click();
        QCOMPARE(help.currentPage(), QStringLiteral("learner.md"));
        QVERIFY(!help.findChild<QPushButton *>("back")->isEnabled());
        help.findChild<QPushButton *>("home")->click();
        QCOMPARE(help.currentPage(), QStringLiteral("index.md"));
        // A link out of the manual's pages leads nowhere.
        emit page->anchorClicked(QUrl("../../etc/passwd"));
        // A refused link leaves the current page as it was and records exactly one message, which
        // names the refused target.
        QCOMPARE(help.currentPage(), QStringLiteral("index.md"));
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(sink.messages.first().text.contains("passwd"));
    }

    void searchListsThePagesAndOpensOne()
    {
        test::RecordingMessageSink sink;
        HelpWindow help(writtenManual(), nullptr, &sink);
        help.showPage("index.md");
        auto *contents = help.findChild<QListWidget *>("contents");
        // Typing in the search field replaces the contents with matching pages. Each hit carries
        // its page file under Qt::UserRole, and clicking the hit must open that same file.
        help.findChild<QLineEdit *>("search")->setText("F12");
        QVERIFY(contents->count() >= 2);
        QVERIFY(contents->item(0)->text().contains("F12"));
        const QString file = contents->item(0)->data(Qt::UserRole).toString();
        emit contents->itemClicked(contents->item(0));
        QCOMPARE(help.currentPage(), file);
        // A word found nowhere still leaves one row, but it has no item flags, so it can be
        // neither selected nor clicked.
        help.findChild<QLineEdit *>("search")->setText(QStringLiteral("没有这个词"));
        QCOMPARE(contents->count(), 1);
        QCOMPARE(contents->item(0)->flags(), Qt::NoItemFlags);
        help.findChild<QLineEdit *>("search")->clear();
        // Clearing the search brings back the full contents list, one row per manual page file.
        QCOMPARE(contents->count(), ManualFolder::pageFiles().size());
        QVERIFY(sink.messages.isEmpty());
    }

    // A page missing from the installation: a message naming it, the window stays usable.
    void missingPage()
    {
        // The folder holds only index.md, so a request for repeater.md must fail while the window
        // still opens.
        QTemporaryDir dir;
        QFile index(dir.filePath("index.md"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("# Lirra宝典\n");
        index.close();
        test::RecordingMessageSink sink;
        HelpWindow help(ManualFolder(dir.path(), {}), nullptr, &sink);
        QVERIFY(!help.showPage("repeater.md"));
        QVERIFY(help.isVisible());
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(sink.messages.first().text.contains("repeater.md"));
        // The message names both the missing page and the folder that was searched.
        QVERIFY(sink.messages.first().text.contains(dir.path()));
        auto *contents = help.findChild<QListWidget *>("contents");
        // The contents hold a single entry here, and clicking it opens index.md, so the window
        // stays usable.
        QCOMPARE(contents->count(), 1);
        emit contents->itemClicked(contents->item(0));
        QCOMPARE(help.currentPage(), QStringLiteral("index.md"));
    }

    // One help window per main window, opened again at the page asked for.
    void theLauncherKeepsOneHelpWindow()
    {
        QWidget owner;
        // The launcher parents its help window to the owner. A second request for another page
        // reuses the same object, and the owner ends up with exactly one HelpWindow child.
        DesktopLauncher launcher(&owner);
        launcher.showManualPage("about.md");
        HelpWindow *help = launcher.helpWindow();
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), &owner);
        launcher.showManualPage("install.md");
        QCOMPARE(launcher.helpWindow(), help);
        QCOMPARE(owner.findChildren<HelpWindow *>().size(), 1);
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

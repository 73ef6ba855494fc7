/*
 * Checks two features of the repeater window, built with fakes. The first is point translation,
 * whose 指译 action and Check1 box stay in step with each other, with a stored setting and with
 * whether the dictionary is installed. The second is the decoration that every pop-up menu carries
 * while the window is open. Rig may store a starting setting before the window is built, then
 * gives it a one-entry dictionary and a loader that works at once, so the dictionary is loaded
 * during the first pointer move. Tests read the action, the box, the stored value and the sink's
 * messages.
 */
#include "gui/repeater/point_translation_tip.h"
#include "gui/repeater/repeater_window.h"

#include "core/common/background_runner.h"
#include "gui/widgets/menu_decoration.h"
#include "gui/widgets/rich_text_box.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

using namespace lirra;

namespace {

// Knows one entry: the section for letter index 'r' - 'a' (17) holds "run   跑；运行" and every other
// section only a line break, so "running" finds run while "are" finds nothing.
class FakeDictionary : public DictionarySource {
public:
    bool installed = true;
    bool isInstalled() const override { return installed; }
    QString section(int letter) override
    {
        return letter == 'r' - 'a' ? QStringLiteral("\r\nrun   跑；运行\r\n") : QStringLiteral("\r\n");
    }
};

// Runs the work and then its completion on the calling thread before returning, so a load is
// finished within the call that starts it.
class AtOnce : public BackgroundRunner {
public:
    void run(std::function<void()> work, std::function<void()> done) override
    {
        work();
        done();
    }
};

struct Rig {
    test::TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    test::RecordingMessageSink sink;
    test::FakeFileDialogs dialogs;
    test::FakeLauncher launcher;
    FakeDictionary dictionary;
    AtOnce loader;
    std::unique_ptr<RepeaterWindow> window;

    // An empty stored leaves the setting unwritten; installed sets what the fake dictionary
    // reports.
    explicit Rig(const QString &stored = {}, bool installed = true)
    {
        env.paths.ensureFolders();
        // The same key stored() reads; writing "1" before the window exists tests the check made
        // at load.
        if (!stored.isEmpty())
            settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("tdchinareal"), stored);
        dictionary.installed = installed;
        RepeaterWindow::Ports ports;
        ports.clipPlayer = std::make_unique<test::FakeClipPlayer>();
        ports.messages = &sink;
        ports.dialogs = &dialogs;
        ports.launcher = &launcher;
        ports.dictionary = &dictionary;
        ports.dictionaryLoader = &loader;
        // The window owns the clip player after the move, while the sink, dialogs, launcher,
        // dictionary and loader belong to the rig; window is declared last, so it is destroyed
        // before any of them.
        window = std::make_unique<RepeaterWindow>(env.paths, settings, std::move(ports));
        window->resize(1600, 1000);
        window->show();
    }
    QAction *button() const { return window->findChild<QAction *>(QStringLiteral("指译")); }
    QCheckBox *check1() const { return window->findChild<QCheckBox *>(QStringLiteral("Check1")); }
    gui::RichTextBox *reader() const { return window->findChild<gui::RichTextBox *>(QStringLiteral("RichTextBox2")); }
    // The messages of point translation (the window may say other things at load).
    qsizetype notInstalledMessages() const
    {
        return std::count_if(sink.messages.begin(), sink.messages.end(), [](const auto &m) {
            return m.text == QStringLiteral("必须安装《Lirra小字典》软件，此功能才可用！");
        });
    }
    QString stored() const
    {
        return settings.get(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("tdchinareal"));
    }
};

} // namespace

class RepeaterPointerAndMenusTest : public QObject {
    Q_OBJECT
private slots:
    // Triggering the action ticks the box and stores "1"; unticking the box unchecks the action
    // and stores "0", with no dictionary message either way.
    void buttonAndBoxStayAlike()
    {
        Rig r;
        QVERIFY(r.button()->isEnabled() && r.check1()->isEnabled());
        r.button()->trigger();
        QVERIFY(r.button()->isChecked() && r.check1()->isChecked());
        QCOMPARE(r.stored(), "1");
        r.check1()->setChecked(false);
        QVERIFY(!r.button()->isChecked());
        QCOMPARE(r.stored(), "0");
        QCOMPARE(r.notInstalledMessages(), 0);
    }

    // With no dictionary the trigger is refused: one message, nothing ticked and "0" stored.
    void withoutDictionaryAMessageAndNoTick()
    {
        Rig r({}, false);
        r.button()->trigger();
        QVERIFY(!r.button()->isChecked() && !r.check1()->isChecked());
        QCOMPARE(r.stored(), "0");
        QCOMPARE(r.notInstalledMessages(), 1);
    }

    void theStateIsCheckedAgainAtLoad_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("dictionary there") << true;
        QTest::newRow("dictionary gone") << false;
    }
    // A stored "1" holds at load only while the dictionary is installed; without it both are
    // unticked and the message is given once.
    void theStateIsCheckedAgainAtLoad()
    {
        QFETCH(bool, installed);
        Rig r(QStringLiteral("1"), installed);
        QCOMPARE(r.button()->isChecked(), installed);
        QCOMPARE(r.check1()->isChecked(), installed);
        QCOMPARE(r.notInstalledMessages(), installed ? 0 : 1);
    }

    // In "We are running", character 9 is the n of running and the tip names "run"; character 4 is
    // the r of "are", whose section has no entry, so the tip is cleared.
    void aMoveSetsAndClearsTheTip()
    {
        Rig r(QStringLiteral("1"));
        r.reader()->setPlainText(QStringLiteral("We are running\nfast now"));
        const QPoint at(20, 10);
        r.window->pointTranslation()->pointerMoved(at, 9); // the first move loads the dictionary
        r.window->pointTranslation()->pointerMoved(at, 9);
        QCOMPARE(r.reader()->toolTip(), QStringLiteral("run   跑；运行"));
        // The tip is shown on screen as well as set on the reader.
        QCOMPARE(QToolTip::text(), QStringLiteral("run   跑；运行"));
        r.window->pointTranslation()->pointerMoved(at, 4); // "are": no entry
        QCOMPARE(r.reader()->toolTip(), QString());
        r.window->pointTranslation()->pointerMoved(at, 9);
        r.check1()->setChecked(false); // off clears the tip
        QCOMPARE(r.reader()->toolTip(), QString());
    }

    // The pointer rests on the last letter of "run": any shift of one character per line above
    // it would name "fast", which the dictionary does not know.
    void aMoveNamesTheWordUnderThePointerOnAnyLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("first line") << QStringLiteral("We run fast now\r\nsecond line\r\nthird line");
        QTest::newRow("third line") << QStringLiteral("first line\r\nsecond line\r\nWe run fast now");
        QTest::newRow("after empty lines") << QStringLiteral("\r\n\r\n\r\nWe run fast now");
    }
    void aMoveNamesTheWordUnderThePointerOnAnyLine()
    {
        QFETCH(QString, text);
        Rig r(QStringLiteral("1"));
        gui::RichTextBox *reader = r.reader();
        reader->setText(text);
        QVERIFY(QTest::qWaitForWindowExposed(r.window.get()));
        // n is the plain-text position of the n in "run": 5 in the first row, 30 in the third,
        // where each \r\n counts two characters.
        const int n = int(text.indexOf(QStringLiteral("run"))) + 2;
        QTextCursor c(reader->document());
        c.setPosition(reader->toDocumentPosition(n));
        const QRect caret = reader->cursorRect(c);
        const QPoint at(caret.x() + 2, caret.center().y()); // just right of the caret: on the "n"
        QCOMPARE(reader->characterAt(at), n);
        for (int move = 0; move < 2; ++move) { // the first move loads the dictionary
            // Real move events go to the viewport, so the window's own handler finds the character
            // under the point rather than the test passing it.
            QMouseEvent event(QEvent::MouseMove, at, reader->viewport()->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(reader->viewport(), &event);
        }
        QCOMPARE(reader->toolTip(), QStringLiteral("run   跑；运行"));
    }

    // While the window is open the decoration is installed and every menu is decorated once
    // polished; after close it is removed from each of them and none keeps its style.
    void everyPopUpMenuIsDecoratedFromLoadToUnload()
    {
        Rig r;
        gui::MenuDecoration *decoration = r.window->menuDecoration();
        QVERIFY(decoration->isInstalled());
        const QList<QMenu *> menus = r.window->findChildren<QMenu *>();
        QVERIFY(menus.size() >= 4);
        for (QMenu *menu : menus) {
            menu->ensurePolished(); // as when it opens
            QVERIFY2(decoration->isDecorated(menu), qPrintable(menu->parent()->objectName()));
        }
        // The recorder menu's items find their pictures by their texts.
        QVERIFY(decoration->style()->imageIndexFor(QStringLiteral("系统音量")) >= 0);
        QVERIFY(decoration->style()->imageIndexFor(QStringLiteral("选录音源")) >= 0);
        // A text without a picture gives -1.
        QCOMPARE(decoration->style()->imageIndexFor(QStringLiteral("外接程序>>")), -1);
        r.window->close();
        QVERIFY(!decoration->isInstalled());
        for (QMenu *menu : menus)
            QVERIFY(!decoration->isDecorated(menu) && menu->style() != decoration->style());
    }
};

QTEST_MAIN(RepeaterPointerAndMenusTest)
#include "repeater_pointer_and_menus_test.moc"

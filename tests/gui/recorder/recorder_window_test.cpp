// The recorder window over its session, offscreen: the compact bar and the wide window, the
// buttons bound to the session, the settings dialog and the repeater's "录音机" button.

#include "gui/recorder/recorder_settings_dialog.h"
#include "gui/recorder/recorder_window.h"
#include "gui/repeater/repeater_window.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_command_string_port.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_input_box.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_mixer.h"
#include "support/manual_wall_clock.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace lirra;
using namespace lirra::test;

namespace {

// Builds one RecorderWindow over fakes. Members are built in declaration order, so env exists
// before settings reads its config folder. The window is declared last, so it is destroyed first,
// before the sink, dialogs, inputs, launcher and clock it points to.
struct Rig {
    Rig()
    {
        // The window takes ownership of the port, so the raw pointer is kept to seed answers and
        // read the sent commands afterwards. Answers go in before the window is built so that any
        // query it makes already gets them. The position 4000 later becomes the slider's maximum,
        // and the mode "stopped" later appears in the caption.
        auto port = std::make_unique<FakeCommandStringPort>();
        commands = port.get();
        commands->answers.insert(QStringLiteral("status capture position"), QStringLiteral("4000"));
        commands->answers.insert(QStringLiteral("status capture mode"), QStringLiteral("stopped"));
        // Every port except commands is a plain pointer to a Rig member. These stay valid because
        // the window is destroyed before them.
        RecorderWindow::Ports ports;
        ports.commands = std::move(port);
        ports.messages = &sink;
        ports.dialogs = &dialogs;
        ports.inputs = &inputs;
        ports.launcher = &launcher;
        ports.clock = &clock;
        window = std::make_unique<RecorderWindow>(settings, env.paths.dataFolder(), std::move(ports));
    }
    // Finds a descendant of the window by object name. A failed lookup logs the name, so the
    // output shows which part was missing, and returns null.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }
    // Sends a real press and release to the named button, as a user would.
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    // This pointer does not own the port; it refers to the port now owned by the window.
    FakeCommandStringPort *commands = nullptr;
    RecordingMessageSink sink;
    FakeFileDialogs dialogs;
    FakeInputBox inputs;
    FakeLauncher launcher;
    ManualWallClock clock;
    // The window is last in the member list so it is destroyed before the fakes it uses.
    std::unique_ptr<RecorderWindow> window;
};

// Returns the primary screen's width, which the tests use to compute the expected right-aligned
// left edges.
int screenWidth()
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

} // namespace

class RecorderWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensAsTheCompactBarAndWidens()
    {
        Rig r;
        r.window->openRecorder();
        QVERIFY(r.window->isVisible());
        QCOMPARE(r.window->objectName(), QStringLiteral("AudioRecorder"));
        QVERIFY(r.window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(r.window->Timer2()->isActive());
        QCOMPARE(r.window->Timer2()->interval(), 200);
        // Part sizes are outer sizes, title bar and frame included.
        QCOMPARE(r.window->frameGeometry(), QRect((screenWidth() * 15 - 2500) / 15, 8, 114, 56));
        // A worked example of the expected left edge: on a 1920-pixel screen, (28800 − 2500) / 15
        // truncates to 1753. The 114-wide bar therefore ends at 1867.
        QVERIFY(r.child("Command3")->isVisible());
        QVERIFY(r.child("Command2")->isVisible());
        // The compact bar hides the wide window's frame and the Web button.
        QVERIFY(!r.child("Frame4")->isVisible());
        QVERIFY(!r.child("cmdWeb")->isVisible());
        QCOMPARE(r.child<QPushButton>("Command1")->text(), QStringLiteral("＞"));
        // Each button of the bar must lie inside the window's own rectangle, so none is cut off.
        const QRect bar = r.window->rect();
        for (const char *name : {"Command1", "Command2", "Command3"})
            QVERIFY2(bar.contains(r.child(name)->geometry()), name);

        // Widening moves the left edge further left. On a 1920-pixel screen it becomes (28800 −
        // 4500) / 15 = 1620, and the width is 259.
        r.click("Command1");
        QCOMPARE(r.window->frameGeometry().topLeft(), QPoint((screenWidth() * 15 - 4500) / 15, 8));
        QCOMPARE(r.window->frameGeometry().width(), 3885 / 15);
        // The height is only a lower bound, because the wide window grows to fit its status text.
        QVERIFY(r.window->frameGeometry().height() >= 2400 / 15);
        QCOMPARE(r.child<QPushButton>("Command1")->text(), QStringLiteral("＜"));
        QVERIFY(r.child("Frame4")->isVisible());
        QVERIFY(!r.child("Command3")->isVisible());
        const QRect wide = r.window->rect();
        for (const char *name : {"Frame4", "Slider1", "cmdRecord", "cmdStop", "cmdReset", "cmdPlay", "cmdSave",
                                 "cmdSettings", "Command1"})
            QVERIFY2(wide.contains(r.child(name)->geometry()), name);

        // A second open does not load again: it returns the one window to the compact bar.
        const int opens = r.commands->sent.count(QStringLiteral("close all"));
        // A second open counts the "close all" commands before and after. An unchanged count shows
        // nothing was reloaded.
        r.window->openRecorder();
        QCOMPARE(r.commands->sent.count(QStringLiteral("close all")), opens);
        QVERIFY(r.child("Command3")->isVisible());
        // 1710 / 15 = 114 and 840 / 15 = 56, the same size the bar had when it first opened.
        QCOMPARE(r.window->frameGeometry().size(), QSize(1710 / 15, 840 / 15));
    }

    void buttonsDriveTheSession()
    {
        Rig r;
        r.window->openRecorder();
        r.click("Command1");
        // Before any take, only Record is enabled.
        QVERIFY(r.child("cmdRecord")->isEnabled());
        QVERIFY(!r.child("cmdStop")->isEnabled());
        r.click("cmdRecord");
        QCOMPARE(r.commands->sent.last(), QStringLiteral("record capture"));
        QVERIFY(r.child("cmdStop")->isEnabled());
        QVERIFY(!r.child("cmdRecord")->isEnabled());
        r.click("cmdStop");
        // Stopping reads the capture position, which the fake answers with 4000, and that becomes
        // the slider's range.
        QCOMPARE(r.child<QSlider>("Slider1")->maximum(), 4000);
        QVERIFY(r.child("cmdSave")->isEnabled());
        // Playback starts at the slider's value, so 1500 shows up in the play command.
        r.child<QSlider>("Slider1")->setValue(1500);
        r.click("cmdPlay");
        QCOMPARE(r.commands->sent.last(), QStringLiteral("play capture from 1500"));

        // The tick shows the device's mode in the caption and the status in green on black.
        r.window->session().tick();
        // tick polls the device and refresh copies the session's state into the caption and the
        // label. The order matters: refreshing first would show the old state.
        r.window->refresh();
        QCOMPARE(r.window->windowTitle(), QStringLiteral("Lirra录音机：stopped"));
        // The status text must carry no carriage returns.
        QVERIFY(!r.child<QLabel>("StatisticsLabel")->text().contains(u'\r'));

        // The hidden "Web" button still answers a click (from automation): with no home address
        // stored it shows the manual's page about the program.
        QVERIFY(r.child("cmdWeb")->isHidden());
        // click() emits the button's signals without a mouse event, which is why it works while
        // the button is hidden.
        r.child<QPushButton>("cmdWeb")->click();
        QCOMPARE(r.launcher.calls, QStringList{QStringLiteral("manual about.md")});
    }

    // The seven lines of programmed mode fit the wide window, which grows for them.
    void programmedStatusFits()
    {
        Rig r;
        // A length of 3600000 is seeded before opening, so the programmed-mode status has a length
        // to show.
        r.commands->answers.insert(QStringLiteral("status capture length"), QStringLiteral("3600000"));
        r.window->openRecorder();
        r.click("Command1");
        r.window->session().chooseProgrammedRecording();
        r.window->session().tick();
        r.window->refresh();
        auto *label = r.child<QLabel>("StatisticsLabel");
        QVERIFY(label->text().contains(QStringLiteral("定时录音（自动保存）")));
        // heightForWidth gives the height the wrapped text needs at the label's current width, so
        // the label must be at least that tall.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        // Settings stays inside the window only if the window grew along with the label.
        QVERIFY(r.window->rect().contains(r.child("cmdSettings")->geometry()));
    }

    void settingsDialogChoosesProgrammedRecording()
    {
        Rig r;
        r.window->openRecorder();
        r.click("Command1");
        bool seen = false;
        // The settings click blocks in the dialog's event loop. This zero-delay timer runs inside
        // that loop, while the dialog is open. The lambda captures by reference, which holds
        // because r outlives the blocking click.
        QTimer::singleShot(0, r.window.get(), [&] {
            auto *dialog = r.window->settingsDialog();
            // A failing check returns from here: the dialog still closes, so the test fails
            // instead of waiting in the dialog's event loop.
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            // This is recorded before the checks, so a later failed check still shows that the
            // dialog was seen.
            seen = dialog->isVisible() && dialog->objectName() == QStringLiteral("frmSettings");
            // The wide window sits at the top right corner: its dialog stays whole on the screen.
            QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
            QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("lblTimes"))->isVisible());
            // 11025 is the starting rate, and it is also what closing saves (see
            // closingUnloadsOnce).
            QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("optRate11025"))->isChecked());
            QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("optProgrammedRecording")),
                              Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("optRate44100")), Qt::LeftButton);
            QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("lblTimes"))->isVisible());
            // While programmed mode is chosen in the dialog, the main window's Record button is
            // already disabled.
            QVERIFY(!r.child("cmdRecord")->isEnabled());
            // Every visible, focusable widget that is not a label must carry an accessible name. A
            // focusPolicy of zero is Qt::NoFocus.
            for (QWidget *w : dialog->findChildren<QWidget *>())
                QVERIFY2(!w->accessibleName().isEmpty() || !w->isVisible() || qobject_cast<QLabel *>(w)
                             || !w->focusPolicy(),
                         qPrintable(w->objectName()));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        r.click("cmdSettings");
        QVERIFY(seen);
        // Accepting applies both choices to the session: a rate of 44100 and programmed (not
        // manual) recording.
        QCOMPARE(r.window->session().wave().captureRate(), 44100);
        QVERIFY(!r.window->session().wave().manualRecording());
    }

    // 设置 after a take that was not saved: saying no keeps the take and shows no dialog.
    void settingsKeepsAnUnsavedTake()
    {
        Rig r;
        r.window->openRecorder();
        r.click("Command1");
        // Record then Stop leaves a take that has not been saved.
        r.click("cmdRecord");
        r.click("cmdStop");
        bool dialogShown = false;
        QTimer::singleShot(0, r.window.get(), [&] {
            dialogShown = r.window->settingsDialog()->isVisible();
            r.window->settingsDialog()->reject();
        });
        r.click("cmdSettings");
        // Settings asks exactly once about discarding. Because the take and Save both survive, the
        // answer given was no.
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.sink.messages[0].text, QStringLiteral("录音尚未保存，确实要放弃吗？"));
        QVERIFY(!dialogShown);
        QVERIFY(r.child("cmdSave")->isEnabled());
        QCOMPARE(r.child<QSlider>("Slider1")->maximum(), 4000);
        QCoreApplication::processEvents(); // the pending single shot finds no dialog
    }

    void closingUnloadsOnce()
    {
        Rig r;
        r.window->openRecorder();
        // Closing unloads the capture once and saves the starting rate under AudioRecorder /
        // StartUp / Rate.
        r.window->close();
        QCOMPARE(r.commands->sent.count(QStringLiteral("close capture")), 1);
        QCOMPARE(r.settings.get(QStringLiteral("AudioRecorder"), QStringLiteral("StartUp"), QStringLiteral("Rate")),
                 QStringLiteral("11025"));
        // Destroying the window afterwards must not send a second "close capture".
        r.window.reset();
        QCOMPARE(r.commands->sent.count(QStringLiteral("close capture")), 1);
    }

    void repeaterButtonOpensOneRecorder()
    {
        TempEnv env;
        // The repeater is given real folders under the temporary environment.
        env.paths.ensureFolders();
        SettingsStore settings(env.paths.configFolder());
        RecordingMessageSink sink;
        FakeFileDialogs dialogs;
        FakeLauncher launcher;
        int interpreters = 0;
        RepeaterWindow::Ports ports;
        ports.clipPlayer = std::make_unique<FakeClipPlayer>();
        ports.mixer = std::make_unique<FakeMixer>();
        ports.messages = &sink;
        ports.dialogs = &dialogs;
        ports.launcher = &launcher;
        // Each recorder the repeater opens asks this factory for a fresh interpreter port, so the
        // counter tracks how many were loaded.
        ports.makeCommands = [&] {
            ++interpreters;
            return std::make_unique<FakeCommandStringPort>();
        };
        RepeaterWindow repeater(env.paths, settings, std::move(ports));
        auto *toolbar = repeater.findChild<QToolBar *>(QStringLiteral("Toolbar4"));
        // The toolbar action is found by its object name, 录音机.
        QAction *button = repeater.findChild<QAction *>(QStringLiteral("录音机"));
        QVERIFY(toolbar && button);
        button->trigger();
        // The recorder is created as a child of the repeater, so findChildren sees it.
        auto recorders = repeater.findChildren<RecorderWindow *>();
        QCOMPARE(recorders.size(), 1);
        QVERIFY(recorders.first()->isVisible());
        QCOMPARE(interpreters, 1);
        // Opening again returns the same recorder and builds no new port.
        QCOMPARE(repeater.openRecorder(), recorders.first());
        QCOMPARE(interpreters, 1);
    }
};

// QTEST_MAIN supplies the application object that widget tests need and runs every private slot as
// a test.
QTEST_MAIN(RecorderWindowTest)
#include "recorder_window_test.moc"

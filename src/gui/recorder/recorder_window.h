#pragma once
// The recorder window (form name "AudioRecorder"): a thin view over RecorderSession. It opens as
// a small always-on-top bar in the top right corner of the screen and widens into the full
// window; Timer2 ticks the session every 200 ms and the controls show what it reports.

#include "core/common/file_dialog_port.h"
#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/recorder/command_string_port.h"
#include "core/recorder/recorder_geometry.h"
#include "core/recorder/recorder_session.h"
#include "core/common/system_wall_clock.h"

#include <QList>
#include <QRect>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace lirra {

class RecorderSettingsDialog;

class RecorderWindow : public QWidget {
    Q_OBJECT
public:
    struct Ports {
        std::unique_ptr<CommandStringPort> commands;
        MessageSink *messages = nullptr;      // null: message boxes
        FileDialogPort *dialogs = nullptr;    // null: the desktop's dialogs
        InputBoxPort *inputs = nullptr;       // null: input dialogs
        LauncherPort *launcher = nullptr;     // null: the desktop's launcher
        const WallClock *clock = nullptr;     // null: the system's local time
    };
    RecorderWindow(const SettingsStore &settings, QString dataFolder, Ports ports, QWidget *parent = nullptr);
    ~RecorderWindow() override;

    // Loads the recorder on the first call and shows the compact bar; later calls only bring the
    // one window back as the compact bar (loading again would drop the take). keepClearPx: screen
    // rectangles of the calling window the bar must not cover (its title bar and toolbar).
    void openRecorder(const QList<QRect> &keepClearPx = {});
    // Closes the device and writes the settings; also done by closing the window.
    void unload();

    RecorderSession &session() { return *m_session; }
    QTimer *Timer2() const { return m_timer2; }
    const RecorderLayout &layoutTwips() const { return m_layout; }
    RecorderSettingsDialog *settingsDialog() const { return m_dialog; }
    // Shows the session's state in the controls (also after every tick).
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *button(const char *name, const QString &caption);
    void applyLayout();
    void layoutControls();
    void placeOuterTwips(const QRect &twips);
    void toggleWidth();
    void showSettings();

    std::unique_ptr<CommandStringPort> m_commands;
    std::unique_ptr<MessageSink> m_ownMessages;
    std::unique_ptr<FileDialogPort> m_ownDialogs;
    std::unique_ptr<InputBoxPort> m_ownInputs;
    std::unique_ptr<LauncherPort> m_ownLauncher;
    SystemWallClock m_systemClock;
    std::unique_ptr<RecorderSession> m_session;
    RecorderLayout m_layout;
    bool m_shownOnce = false;

    QTimer *m_timer2 = nullptr;
    QFrame *m_frame4 = nullptr;
    QLabel *m_statistics = nullptr;
    QSlider *m_slider = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_settings = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_web = nullptr;
    RecorderSettingsDialog *m_dialog = nullptr;
};

} // namespace lirra

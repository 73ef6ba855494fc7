#pragma once
// The recorder window's behaviour without a window: manual takes, playback from a point, saving,
// and recording by the clock between a start and a stop time, saved automatically or left to the
// user. The window binds its buttons to these operations, calls tick() every 200 ms and shows
// the state read back here.

#include "core/common/file_dialog_port.h"
#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/recorder/command_string_port.h"
#include "core/recorder/input_box_port.h"
#include "core/recorder/mod_wave.h"
#include "core/common/wall_clock.h"

#include <QDateTime>
#include <QSet>

namespace lirra {

class RecorderSession {
public:
    // dataFolder: where automatic saves go until a dialog of the recorder picked another folder.
    RecorderSession(CommandStringPort &commands, MessageSink &messages, const WallClock &clock,
                    const SettingsStore &settings, FileDialogPort &dialogs, InputBoxPort &inputs,
                    LauncherPort &launcher, QString dataFolder);

    // Opens the device, reads the settings, sends the format; the programmed times are proposed a
    // quarter of an hour ahead.
    void load();
    // Saves a take still being recorded (as an automatic save names it), closes the device and
    // writes the settings. Runs once; later calls do nothing.
    void unload();
    bool isLoaded() const { return m_loaded; }

    // Buttons of the window.
    void record();
    void stop();
    void play();
    // Asks for a name (".wav" is added to one without it) and saves the take there. An existing
    // file is replaced only when the user says so; otherwise the dialog comes back.
    void save();
    // Resets to idle with the stored settings and puts the dialog into manual recording; the
    // window then shows the dialog modally. A take that is not saved yet (or still being
    // recorded) is discarded only when the user says so; false when the user keeps it, and
    // nothing is changed then.
    bool settings();
    void reset();
    // The compact bar: "清除" and the record-then-play button.
    void compactReset();
    void compactRecordOrPlay();
    // The compact bar's caption carries the device mode alone, the wide window's a prefix.
    void setWide(bool wide)
    {
        m_wave.setCaptionPrefix(wide ? QStringLiteral("Lirra录音机：") : QString());
    }

    // Every 200 ms: status and caption texts, and the programmed start and stop. A tick arriving
    // while one runs (in a message box's event loop) is skipped. A failure message of the status
    // commands is shown once until that command succeeds again.
    void tick();

    // The settings dialog.
    void setCaptureRate(int samplesPerSecond) { m_wave.setCaptureRate(samplesPerSecond); }
    void setCaptureChannels(int channels) { m_wave.setCaptureChannels(channels); }
    void setCaptureBits(int bits) { m_wave.setCaptureBits(bits); }
    void chooseManualRecording();
    void chooseProgrammedRecording();
    void askStartTime();
    void askStopTime();
    void setWaveAutomaticSave(bool automatic) { m_waveAutomaticSave = automatic; }
    void askFileName();
    void chooseMidiFile();
    void openRecordingControls();
    // The hidden "Web" button: what 主页 shows (the stored home page, else the manual's page
    // about the program).
    void openHomePage();

    // State shown by the windows.
    modWave &wave() { return m_wave; }
    const modWave &wave() const { return m_wave; }
    const QDateTime &startTime() const { return m_startTime; }
    const QDateTime &stopTime() const { return m_stopTime; }
    bool programmedDone() const { return m_programmedDone; }
    bool programmedRunning() const { return m_programmedRunning; }
    bool playing() const { return m_playing; }
    // A take is being recorded, or one was recorded and has not been saved since.
    bool takeUnsaved() const { return m_recording || m_takeUnsaved; }
    const QString &waveFileName() const { return m_waveFileName; }
    bool waveAutomaticSave() const { return m_waveAutomaticSave; }
    bool recordEnabled() const { return m_recordEnabled; }
    bool stopEnabled() const { return m_stopEnabled; }
    bool playEnabled() const { return m_playEnabled; }
    bool saveEnabled() const { return m_saveEnabled; }
    qint64 sliderMaximumMs() const { return m_sliderMaximumMs; }
    qint64 sliderValueMs() const { return m_sliderValueMs; }
    void setSliderValueMs(qint64 ms) { m_sliderValueMs = qBound<qint64>(0, ms, m_sliderMaximumMs); }
    const QString &caption() const { return m_caption; }
    const QString &statisticsText() const { return m_statisticsText; }
    // "Start time:  …" CR LF "Stop time:  …", as shown under the status and in the dialog.
    QString timesText() const;
    // The dialog's times label and its frames "输入时间" and "保存文件" show in programmed mode.
    bool timesLabelVisible() const { return !m_wave.manualRecording(); }
    const QString &command3Caption() const { return m_command3Caption; }
    // The folder the recorder's dialogs last used, else the data folder.
    const QString &saveFolder() const { return m_saveFolder; }

private:
    void readSettings();
    void writeSettings();
    void resetToIdle();
    void startTake();
    enum class StopCause { Button, Clock };
    // The one stop sequence of the Stop button, the programmed stop and a recording that ended by
    // itself: stops the device, shows the take's length on the slider when a recording (not a
    // playback) ended, and leaves the recorder stopped with a take.
    void stopTake(StopCause cause);
    void switchToManual();
    void finishProgrammedTake();
    bool saveTake(const QString &fileName);
    void rememberFolderOf(const QString &path);
    QDateTime askTime(const QString &prompt, const QString &title, const QDateTime &proposal);

    // Shows messages, hiding during ticks those the previous tick showed already.
    class TickFilter : public MessageSink {
    public:
        explicit TickFilter(MessageSink &target) : m_target(target) {}
        void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
        void beginTick();
        void endTick();

    private:
        MessageSink &m_target;
        bool m_inTick = false;
        QSet<QString> m_shownLastTick;
        QSet<QString> m_shownThisTick;
    };

    TickFilter m_filter;
    MessageSink &m_messages;
    const WallClock &m_clock;
    const SettingsStore &m_settings;
    FileDialogPort &m_dialogs;
    InputBoxPort &m_inputs;
    LauncherPort &m_launcher;
    modWave m_wave;
    QString m_dataFolder;
    QString m_saveFolder;

    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_settingsFallbackShown = false;
    bool m_takeUnsaved = false;
    bool m_inTick = false;
    bool m_recording = false;
    QDateTime m_startTime;
    QDateTime m_stopTime;
    bool m_programmedDone = false;
    bool m_programmedRunning = false;
    bool m_playing = false;
    QString m_waveFileName;
    bool m_waveAutomaticSave = true;
    bool m_recordEnabled = true;
    bool m_stopEnabled = false;
    bool m_playEnabled = false;
    bool m_saveEnabled = false;
    qint64 m_sliderMaximumMs = 10;
    qint64 m_sliderValueMs = 0;
    QString m_caption = QStringLiteral("Lirra录音机");
    QString m_statisticsText;
    QString m_command3Caption = QStringLiteral("录音");
};

} // namespace lirra

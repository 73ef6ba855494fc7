/*
 * Runs the recorder window's logic: loading and unloading, the record, stop, play and save
 * buttons, programmed recording started and stopped from tick, and persisting settings. The device
 * work goes through modWave, whose messages pass through TickFilter, so a failure repeated every
 * tick is shown once. State is kept in flags (m_recording, m_playing, m_programmedRunning,
 * m_programmedDone) plus button-enabled fields. load must run before tick or unload do anything,
 * and unload works only once.
 */
#include "core/recorder/recorder_session.h"

#include "core/desktop/program_page.h"
#include "core/desktop/sound_settings.h"
#include "core/recorder/recorder_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace lirra {

namespace {
const QString App = QStringLiteral("AudioRecorder");
const QString Section = QStringLiteral("StartUp");
const QString CrLf = QStringLiteral("\r\n");
constexpr int QuarterHourSecs = 15 * 60;
constexpr qint64 EmptySliderMaximumMs = 10;
constexpr int DefaultRateHz = 11025;
constexpr int DefaultChannels = 1;
constexpr int DefaultBits = 16;
const QString Ready = QStringLiteral("Recording is ready\r\nDon't forget to save recording...");
} // namespace

void RecorderSession::TickFilter::showMessage(const QString &text, const QString &title, MessageIcon icon)
{
    // During a tick, a text also shown in the previous tick is suppressed. It is still recorded
    // for this tick, so it stays silent for as long as it repeats on consecutive ticks and
    // reappears after one tick without it. Outside a tick, every text is shown.
    if (m_inTick) {
        m_shownThisTick.insert(text);
        if (m_shownLastTick.contains(text))
            return;
    }
    m_target.showMessage(text, title, icon);
}

void RecorderSession::TickFilter::beginTick()
{
    m_inTick = true;
    m_shownThisTick.clear();
}

void RecorderSession::TickFilter::endTick()
{
    m_inTick = false;
    m_shownLastTick = m_shownThisTick;
}

// modWave gets the filter, not the raw sink, so every device failure message is subject to tick
// suppression. Session messages use m_messages and are never filtered.
RecorderSession::RecorderSession(CommandStringPort &commands, MessageSink &messages, const WallClock &clock,
                                 const SettingsStore &settings, FileDialogPort &dialogs, InputBoxPort &inputs,
                                 LauncherPort &launcher, QString dataFolder)
    : m_filter(messages), m_messages(messages), m_clock(clock), m_settings(settings), m_dialogs(dialogs),
      m_inputs(inputs), m_launcher(launcher), m_wave(commands, m_filter), m_dataFolder(std::move(dataFolder)),
      m_saveFolder(m_dataFolder)
{
}

void RecorderSession::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_wave.setCaptionPrefix(QStringLiteral("Lirra录音机"));
    // The device is opened before the settings are read, and the format is applied after, so the
    // stored rate, channels and bits are the ones sent. Example: loading at 10:00 sets start 10:15
    // and stop 10:30.
    m_wave.openCapture();
    readSettings();
    m_wave.setManualRecording(true);
    m_programmedDone = m_programmedRunning = m_playing = false;
    m_wave.applyCaptureFormat();
    m_startTime = m_clock.now().addSecs(QuarterHourSecs);
    m_stopTime = m_startTime.addSecs(QuarterHourSecs);
    m_wave.setMidiFile({});
}

void RecorderSession::unload()
{
    // Does nothing if never loaded and runs only once. Settings are written after the device is
    // closed.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    // A take still being recorded when the window closes (also at the end of the desktop session)
    // is kept: saved as an automatic take is named, in the folder automatic takes go to.
    if (m_recording) {
        m_wave.stopCapture();
        m_stopTime = m_clock.now();
        m_recording = m_programmedRunning = false;
        const QString name = QDir(m_saveFolder).filePath(automaticSaveName(m_startTime, m_stopTime));
        if (m_wave.saveCapture(name))
            m_waveFileName = name;
    }
    m_wave.closeCapture();
    writeSettings();
}

void RecorderSession::readSettings()
{
    auto get = [this](const char *key, const QString &fallback) {
        return m_settings.get(App, Section, QString::fromLatin1(key), fallback);
    };
    // A value the device would refuse makes every take fail: the default takes its place, and the
    // user hears of it once; unloading writes the value in use over the stored one.
    QStringList replaced;
    // parse gives nullopt for an unusable text, and the fallback is then used and listed. Example:
    // a Rate of "abc" adds "采样频率 abc → 11025". The raw text is cut to 20 characters.
    auto number = [&](const char *key, int fallback, std::optional<int> (*parse)(const QString &),
                      const QString &label) {
        const QString text = get(key, QString::number(fallback));
        const std::optional<int> value = parse(text);
        if (value)
            return *value;
        replaced << QStringLiteral("%1 %2 → %3").arg(label, text.left(20)).arg(fallback);
        return fallback;
    };
    m_wave.setCaptureRate(number("Rate", DefaultRateHz, parseCaptureRate, QStringLiteral("采样频率")));
    m_wave.setCaptureChannels(number("Channels", DefaultChannels, parseCaptureChannels, QStringLiteral("声道")));
    m_wave.setCaptureBits(number("Resolution", DefaultBits, parseCaptureBits, QStringLiteral("采样位数")));
    // resetToIdle rereads settings, so m_settingsFallbackShown limits the notice to once per
    // session.
    if (!replaced.isEmpty() && !m_settingsFallbackShown) {
        m_settingsFallbackShown = true;
        m_messages.showMessage(QStringLiteral("保存的录音设置不能使用，已改用默认值：\n") + replaced.join(u'\n'));
    }
    const QString defaultName = QDir(m_dataFolder).filePath(QStringLiteral("Radio.wav"));
    QString name = get("WaveFileName", defaultName);
    // The stored default of another platform names no place here.
    if (name.compare(QStringLiteral("C:\\Radio.wav"), Qt::CaseInsensitive) == 0)
        name = defaultName;
    m_waveFileName = name;
    m_waveAutomaticSave = parseAutomaticSave(get("WaveAutomaticSave", QStringLiteral("True")));
}

void RecorderSession::writeSettings()
{
    auto put = [this](const char *key, const QString &value) {
        m_settings.save(App, Section, QString::fromLatin1(key), value);
    };
    put("Rate", QString::number(m_wave.captureRate()));
    put("Channels", QString::number(m_wave.captureChannels()));
    put("Resolution", QString::number(m_wave.captureBits()));
    put("WaveFileName", m_waveFileName);
    put("WaveAutomaticSave", m_waveAutomaticSave ? QStringLiteral("True") : QStringLiteral("False"));
}

void RecorderSession::startTake()
{
    // Each take reopens the device and reapplies the format, which discards any previous unsaved
    // take.
    m_wave.openCapture();
    m_wave.applyCaptureFormat();
    m_wave.startCapture();
    m_recording = true;
    // A playback that ended by itself left the flag set; this take's stop must show its length.
    m_playing = false;
    m_stopEnabled = true;
    m_playEnabled = m_saveEnabled = m_recordEnabled = false;
}

void RecorderSession::record()
{
    startTake();
    // The start time is taken after the device has started.
    m_startTime = m_clock.now();
}

void RecorderSession::stop()
{
    stopTake(StopCause::Button);
    switchToManual();
}

void RecorderSession::stopTake(StopCause cause)
{
    m_wave.stopCapture();
    m_saveEnabled = m_playEnabled = true;
    m_stopEnabled = false;
    // The position is read after stopping. Example: a 4200 ms recording sets the slider maximum to
    // 4200; a playback stopped at 1500 leaves it at 4200; a position of 0 gives 10.
    const qint64 positionMs = m_wave.capturePosition();
    // After a recording the position is the take's length; after a playback it is only where the
    // playback was, and the slider keeps the take's length.
    if (positionMs <= 0)
        m_sliderMaximumMs = EmptySliderMaximumMs;
    else if (!m_playing)
        m_sliderMaximumMs = positionMs;
    m_sliderValueMs = qMin(m_sliderValueMs, m_sliderMaximumMs);
    // A clock stop, or any stop of a running programmed take, marks the programmed recording as
    // done, so tick does not start it again.
    if (m_programmedRunning || cause == StopCause::Clock)
        m_programmedDone = true;
    if (m_recording) {
        // A programmed take keeps the stop time it was set up with; a manual take is named by its
        // recording times, also after it was played back and that playback was stopped.
        if (cause == StopCause::Button)
            m_stopTime = m_clock.now();
        // Only a take with a positive length counts as unsaved.
        m_takeUnsaved = positionMs > 0;
    }
    m_recording = m_programmedRunning = m_playing = false;
}

void RecorderSession::play()
{
    m_wave.playCaptureFrom(m_sliderValueMs);
    m_playing = true;
    m_stopEnabled = true;
    m_playEnabled = false;
}

void RecorderSession::save()
{
    // A relative proposal is placed in the current save folder.
    const QString proposal = manualSaveProposal(m_wave.midiFile(), m_startTime, m_stopTime);
    QString start = QFileInfo(proposal).isAbsolute() ? proposal : QDir(m_saveFolder).filePath(proposal);
    for (;;) {
        const QString answer = m_dialogs.saveFileName(QStringLiteral("保存录音"), start,
                                                      QStringLiteral("WAV file (*.wav)"), QStringLiteral("wav"));
        // An empty answer means the dialog was cancelled. The folder is remembered even if
        // replacing the file is then declined.
        if (answer.isEmpty())
            return;
        const QString chosen = withWaveExtension(answer);
        rememberFolderOf(chosen);
        if (QFileInfo(chosen).isFile()
            && !m_messages.askYesNo(QStringLiteral("%1 已存在，要替换它吗？").arg(QFileInfo(chosen).fileName()))) {
            // Declining replacement reopens the dialog at the chosen name.
            start = chosen;
            continue;
        }
        saveTake(chosen);
        return;
    }
}

bool RecorderSession::saveTake(const QString &fileName)
{
    if (!m_wave.saveCapture(fileName))
        return false;
    // The unsaved mark is cleared only when the device saved the file.
    m_takeUnsaved = false;
    return true;
}

void RecorderSession::resetToIdle()
{
    m_sliderMaximumMs = EmptySliderMaximumMs;
    m_sliderValueMs = 0;
    m_recordEnabled = true;
    m_stopEnabled = m_playEnabled = m_saveEnabled = false;
    // Like load: reopen, reread settings, reapply the format, and return every flag and button to
    // the idle state.
    m_wave.openCapture();
    readSettings();
    m_wave.setManualRecording(true);
    m_programmedDone = m_programmedRunning = m_playing = m_recording = m_takeUnsaved = false;
    m_wave.applyCaptureFormat();
}

bool RecorderSession::settings()
{
    // Declining keeps the take and changes nothing.
    if (takeUnsaved() && !m_messages.askYesNo(QStringLiteral("录音尚未保存，确实要放弃吗？")))
        return false;
    resetToIdle();
    switchToManual();
    return true;
}

void RecorderSession::reset()
{
    resetToIdle();
    m_wave.setMidiFile({});
}

void RecorderSession::compactReset()
{
    m_command3Caption = QStringLiteral("录音");
    reset();
}

void RecorderSession::compactRecordOrPlay()
{
    // The caption flips only on the first press. After that every press stops and replays from the
    // slider position, until compactReset puts the caption back.
    if (m_command3Caption == QStringLiteral("录音")) {
        m_command3Caption = QStringLiteral("播放");
        record();
    } else {
        stop();
        play();
    }
}

QString RecorderSession::timesText() const
{
    return QStringLiteral("Start time:  ") + recorderTimeText(m_startTime) + CrLf + QStringLiteral("Stop time:  ")
           + recorderTimeText(m_stopTime);
}

void RecorderSession::tick()
{
    // m_inTick makes a tick entered while another is running return at once. Ticks before load or
    // after unload do nothing.
    if (m_inTick || !m_loaded || m_unloaded)
        return;
    m_inTick = true;
    m_filter.beginTick();
    const QString times = timesText();
    // Statistics and mode are queried every tick, so a failing device would report on every tick;
    // the filter shows each such message once.
    QString status = m_wave.captureStatistics();
    if (!m_wave.manualRecording()) {
        status += QStringLiteral("Programmed recording");
        status += m_waveAutomaticSave ? QStringLiteral(" (automatic save)") : QStringLiteral(" (manual save)");
        status += CrLf + CrLf + times;
    }
    m_statisticsText = status;
    const QString mode = m_wave.captureMode();
    if (mode != m_caption)
        m_caption = mode;
    // A "stopped" mode ends a playback and also a manual recording the device stopped itself. A
    // programmed take is left for the clock to stop.
    if (m_caption.contains(QStringLiteral("stopped"))) {
        m_stopEnabled = false;
        m_playEnabled = true;
        // A playback that reached the end of the take is over.
        m_playing = false;
        // A recording that the device ended (a full disk, the largest take a WAV file holds)
        // keeps what it captured: the take can be played and saved as after Stop.
        if (m_recording && !m_programmedRunning) {
            stopTake(StopCause::Button);
            switchToManual();
        }
    }

    const QDateTime now = m_clock.now();
    // Starts only once the time is strictly past m_startTime, and only while the programmed take
    // is neither running nor done.
    if (!m_wave.manualRecording() && !m_programmedDone && !m_programmedRunning && now > m_startTime) {
        startTake();
        m_programmedRunning = true;
    }
    // The filter is closed before the programmed stop, so a take started and past its stop time in
    // the same tick is finished in this tick.
    m_filter.endTick();
    // The programmed stop's messages are shown whole: they belong to this one take.
    if (!m_wave.manualRecording() && !m_programmedDone && now > m_stopTime)
        finishProgrammedTake();
    m_inTick = false;
}

void RecorderSession::finishProgrammedTake()
{
    stopTake(StopCause::Clock);
    const QString name = QDir(m_saveFolder).filePath(automaticSaveName(m_startTime, m_stopTime));
    // With automatic save on, the name is stored as the file name even if saving fails. The Ready
    // notice covers both a failed save and automatic save being off.
    if (m_waveAutomaticSave)
        m_waveFileName = name;
    if (m_waveAutomaticSave && saveTake(name))
        m_messages.showMessage(QStringLiteral("Recording has been saved") + CrLf + QStringLiteral("Filename: ") + name);
    else
        m_messages.showMessage(Ready);
    switchToManual();
}

void RecorderSession::switchToManual()
{
    m_wave.setManualRecording(true);
    m_recordEnabled = true;
}

void RecorderSession::chooseManualRecording()
{
    switchToManual();
}

void RecorderSession::chooseProgrammedRecording()
{
    m_wave.setManualRecording(false);
    m_recordEnabled = false;
    const QDateTime now = m_clock.now();
    // Times still in the future are kept. A past start is moved to 15 minutes from now, with the
    // stop 15 minutes after that.
    if (m_startTime < now) {
        m_startTime = now.addSecs(QuarterHourSecs);
        m_stopTime = m_startTime.addSecs(QuarterHourSecs);
    }
}

QDateTime RecorderSession::askTime(const QString &prompt, const QString &title, const QDateTime &proposal)
{
    const QString answer = m_inputs.ask(prompt, title, recorderTimeText(proposal));
    // A cancelled or empty answer returns an invalid time without a message. An unparseable one
    // shows a message. Either way the caller keeps its times.
    if (answer.isEmpty())
        return {};
    const QDateTime time = parseRecorderTime(answer);
    if (!time.isValid())
        m_messages.showMessage(QStringLiteral("输入的时间无效！"));
    return time;
}

void RecorderSession::askStartTime()
{
    const QDateTime time = askTime(QStringLiteral("输入开始录音时间"), QStringLiteral("开始时间"), m_startTime);
    if (!time.isValid())
        return;
    const QDateTime now = m_clock.now();
    if (time < now) {
        m_messages.showMessage(QStringLiteral("Recording events in the past is not possible..."));
        // A past time falls back to 15 minutes from now. The stop is pushed to 15 minutes after
        // the start when it would come before it.
        m_startTime = now.addSecs(QuarterHourSecs);
    } else {
        m_startTime = time;
    }
    if (m_stopTime < m_startTime)
        m_stopTime = m_startTime.addSecs(QuarterHourSecs);
}

void RecorderSession::askStopTime()
{
    // Example: start 11:00 and stop 10:30 propose 11:15. A stop before the start is replaced by
    // start plus 5 minutes.
    const QDateTime proposal = m_startTime > m_stopTime ? m_startTime.addSecs(QuarterHourSecs) : m_stopTime;
    const QDateTime time = askTime(QStringLiteral("输入录音结束时间"), QStringLiteral("结束时间"), proposal);
    if (!time.isValid())
        return;
    if (time < m_startTime) {
        m_messages.showMessage(QStringLiteral("结束时间必须大于开始时间！"));
        m_stopTime = m_startTime.addSecs(5 * 60);
    } else {
        m_stopTime = time;
    }
}

void RecorderSession::askFileName()
{
    // The answer is stored as given, with no check here.
    m_waveFileName = m_inputs.ask(QStringLiteral("文件名： "), QStringLiteral("保存录音到文件"), m_waveFileName);
}

void RecorderSession::chooseMidiFile()
{
    // The dialog opens in the save folder, and the chosen file's folder becomes the new save
    // folder.
    const QString chosen = m_dialogs.openFileName(QStringLiteral("选择 MIDI 文件"), m_saveFolder,
                                                  QStringLiteral("Midi file (*.mid *.MID *.midi)"));
    if (chosen.isEmpty())
        return;
    rememberFolderOf(chosen);
    m_wave.setMidiFile(chosen);
}

void RecorderSession::openRecordingControls()
{
    openSoundSettings(m_launcher, m_messages, SoundSettingsTab::Input);
}

void RecorderSession::openHomePage()
{
    showProductPage(m_launcher, m_settings, m_dataFolder, ProductPage::Home);
}

void RecorderSession::rememberFolderOf(const QString &path)
{
    // Stores the absolute path of the folder holding the file, not the file itself.
    m_saveFolder = QFileInfo(path).absolutePath();
}

} // namespace lirra

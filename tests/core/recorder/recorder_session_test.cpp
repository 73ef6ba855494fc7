// The recorder without its window: manual takes, saving, programmed recording by a clock the test
// sets, the settings read with their bounds, the time and name rules and the window geometry.

#include "core/recorder/mci_tokens.h"
#include "core/recorder/recorder_geometry.h"
#include "core/recorder/recorder_session.h"
#include "core/recorder/recorder_texts.h"
#include "support/fakes/fake_command_string_port.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_input_box.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_mci_devices.h"
#include "support/manual_wall_clock.h"
#include "support/recording_message_sink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <csignal>
#include <sys/resource.h>

using namespace lirra;
using namespace lirra::test;

namespace {

// Start of the message shown after an automatic save; the tests append the saved file's full name
// to it.
const QString Saved = QStringLiteral("Recording has been saved\r\nFilename: ");
// Message shown when a programmed take ends and automatic save is off, or after an automatic save
// failed.
const QString Ready = QStringLiteral("Recording is ready\r\nDon't forget to save recording...");

// Every test time falls on one fixed day, so only the hour, minute and second vary. The file names
// and proposals compared below spell out that day.
QDateTime at(int hour, int minute, int second = 0)
{
    return {QDate(2026, 3, 14), QTime(hour, minute, second)};
}

// Returns an empty array when the file cannot be opened, which never equals the non-empty contents
// the tests expect.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files larger than limitBytes cannot be written while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft file-size limit and keeps the hard one. SIGXFSZ is ignored first: by
    // default, going past RLIMIT_FSIZE kills the process, while with the signal ignored the write
    // fails with EFBIG. setrlimit fails if limitBytes exceeds the hard limit, and active() reports
    // that.
    explicit FileSizeLimit(rlim_t limitBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = limitBytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores both the saved limit and the earlier signal handler, so the limit lasts only as
    // long as the object is in scope.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// A sink that can act while a message is "shown", as a message box's event loop does.
class ReentrantSink : public RecordingMessageSink {
public:
    // Records the message first and then runs the callback. Code that runs while the message is
    // "shown" therefore already finds it in the list.
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override
    {
        RecordingMessageSink::showMessage(text, title, icon);
        if (whileShown)
            whileShown();
    }
    std::function<void()> whileShown;
};

// Bundles the session with every collaborator it receives by reference. Members are built in
// declaration order, so dir, the port, sink, clock, settings and the fakes all exist before
// session, which is declared last.
struct Rig {
    // A port passed in, usually the interpreter from FakeMciDevices, takes the place of the
    // commands fake. commands still exists but then receives nothing. An empty dataFolder means a
    // "data" folder inside the temporary folder.
    explicit Rig(CommandStringPort *port = nullptr, QString dataFolder = {})
        : settings(dir.filePath(QStringLiteral("config"))),
          session(port ? *port : commands, sink, clock, settings, dialogs, inputs, launcher,
                  dataFolder.isEmpty() ? dir.filePath(QStringLiteral("data")) : dataFolder)
    {
        // These answers are the defaults. A position of 12000 gives every take a 12 s length, and
        // the mode "recording" keeps ticks from treating the device as stopped.
        commands.answers.insert(QStringLiteral("status capture position"), QStringLiteral("12000"));
        commands.answers.insert(QStringLiteral("status capture mode"), QStringLiteral("recording"));
    }
    QStringList texts() const
    {
        QStringList list;
        for (const auto &m : sink.messages)
            list << m.text;
        return list;
    }
    QString stored(const char *key) const
    {
        return settings.get(QStringLiteral("AudioRecorder"), QStringLiteral("StartUp"), QString::fromLatin1(key),
                            QStringLiteral("<none>"));
    }
    void store(const QString &key, const QString &value)
    {
        settings.save(QStringLiteral("AudioRecorder"), QStringLiteral("StartUp"), key, value);
    }
    // Load, then programmed recording from 9:10 to 9:20.
    void programmed(bool automaticSave)
    {
        // Loading proposes 9:15 to 9:30. The queued answers then set 9:10:00 and 9:20; the second
        // has no seconds, which the parser also accepts.
        session.load();
        session.chooseProgrammedRecording();
        inputs.answers = {QStringLiteral("2026-03-14 09:10:00"), QStringLiteral("2026-03-14 09:20")};
        session.askStartTime();
        session.askStopTime();
        session.setWaveAutomaticSave(automaticSave);
        // Clearing the sent list lets each test count only the commands of ticks made after this
        // setup.
        commands.sent.clear();
    }

    QTemporaryDir dir;
    FakeCommandStringPort commands;
    ReentrantSink sink;
    ManualWallClock clock;
    SettingsStore settings;
    FakeFileDialogs dialogs;
    FakeInputBox inputs;
    FakeLauncher launcher;
    RecorderSession session;
};

// Four letters, R S P V, stand for record, stop, play and save enabled, and '-' stands for
// disabled. "R---" is the idle state.
QString buttons(const RecorderSession &s)
{
    QString b;
    b += s.recordEnabled() ? u'R' : u'-';
    b += s.stopEnabled() ? u'S' : u'-';
    b += s.playEnabled() ? u'P' : u'-';
    b += s.saveEnabled() ? u'V' : u'-';
    return b;
}

} // namespace

class RecorderSessionTest : public QObject {
    Q_OBJECT
private slots:
    // Loading opens the device and sends the default format. It proposes start and stop times 15
    // and 30 minutes after the clock's 9:00, and shows a 10 ms slider while no take exists.
    void loadOpensTheDeviceAndProposesTimes()
    {
        Rig r;
        r.session.load();
        QCOMPARE(r.commands.sent, (QStringList{"close all", "open new type waveaudio alias capture",
                                               "seek capture to start",
                                               "set capture alignment 2 bitspersample 16 samplespersec 11025 "
                                               "channels 1 bytespersec 22050"}));
        QCOMPARE(buttons(r.session), QStringLiteral("R---"));
        QCOMPARE(r.session.startTime(), at(9, 15));
        QCOMPARE(r.session.stopTime(), at(9, 30));
        QCOMPARE(r.session.waveFileName(), r.dir.filePath(QStringLiteral("data/Radio.wav")));
        QVERIFY(r.session.waveAutomaticSave());
        QCOMPARE(r.session.sliderMaximumMs(), qint64(10));

        // Unloading closes the device and writes the five settings, once.
        r.session.setCaptureRate(44100);
        // unload is called twice: the device closes only once, and the stored settings are the
        // values in use, including the rate changed after loading.
        r.session.unload();
        r.session.unload();
        QCOMPARE(r.commands.sent.count(QStringLiteral("close capture")), 1);
        QCOMPARE(r.stored("Rate"), QStringLiteral("44100"));
        QCOMPARE(r.stored("Channels"), QStringLiteral("1"));
        QCOMPARE(r.stored("Resolution"), QStringLiteral("16"));
        QCOMPARE(r.stored("WaveFileName"), r.dir.filePath(QStringLiteral("data/Radio.wav")));
        QCOMPARE(r.stored("WaveAutomaticSave"), QStringLiteral("True"));
    }

    // Closing the window (its close button, or the end of the desktop session) while a take is
    // being recorded keeps the take, named as an automatic save; nothing else is saved on close.
    void closeKeepsATakeBeingRecorded_data()
    {
        // Only the two recording states, in the window or in the compact bar, make closing save
        // the take.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("saved");
        QTest::newRow("recording") << "recording" << true;
        QTest::newRow("compact bar recording") << "compact" << true;
        QTest::newRow("stopped take") << "stopped" << false;
        QTest::newRow("playing the take") << "playing" << false;
        QTest::newRow("idle") << "idle" << false;
    }
    void closeKeepsATakeBeingRecorded()
    {
        QFETCH(QString, state);
        QFETCH(bool, saved);
        Rig r;
        r.session.load();
        if (state == "recording" || state == "stopped" || state == "playing")
            r.session.record();
        if (state == "compact")
            r.session.compactRecordOrPlay();
        // Advancing 75 s from the clock's 9:00 gives the end time 09.01.15 in the automatic-save
        // name. That name uses dots, where manual proposals use dashes.
        r.clock.advanceSecs(75);
        if (state == "stopped" || state == "playing")
            r.session.stop();
        if (state == "playing")
            r.session.play();
        r.commands.sent.clear();
        r.session.unload();
        const QString take = r.dir.filePath(QStringLiteral("data/Radio_from_2026-03-14_09.00.00_to_2026-03-14_09.01.15.wav"));
        // The take is stopped and saved only while it is being recorded. The name it was saved
        // under then becomes the stored file name.
        QCOMPARE(r.commands.sent.contains("save capture " + quoteMciWord(take)), saved);
        QCOMPARE(r.commands.sent.contains("stop capture"), saved);
        QCOMPARE(r.stored("WaveFileName"), saved ? take : r.dir.filePath(QStringLiteral("data/Radio.wav")));
        QVERIFY(r.sink.messages.isEmpty());
        // In every state, closing the device is the last command sent.
        QCOMPARE(r.commands.sent.last(), QStringLiteral("close capture"));
    }

    // Each row stores one value and states the values in use after loading. The rows that revert
    // to 11025 are 0, -1, a ten-digit number, text, 5999 and 48000 (the interpreter refuses
    // 48000); 6000 and 44100 are kept. Channels 3 reverts to 1, and resolution 12 reverts to 16.
    void badSettingsFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("replaced"); // the line of the one message; empty: no message
        QTest::newRow("rate abc") << "Rate" << "abc" << 11025 << 1 << 16 << true << "采样频率 abc → 11025";
        QTest::newRow("rate 0") << "Rate" << "0" << 11025 << 1 << 16 << true << "采样频率 0 → 11025";
        QTest::newRow("rate -1") << "Rate" << "-1" << 11025 << 1 << 16 << true << "采样频率 -1 → 11025";
        QTest::newRow("rate huge") << "Rate" << "9999999999" << 11025 << 1 << 16 << true
                                   << "采样频率 9999999999 → 11025";
        QTest::newRow("rate 48000, refused by the device") << "Rate" << "48000" << 11025 << 1 << 16 << true
                                                          << "采样频率 48000 → 11025";
        QTest::newRow("rate 5999") << "Rate" << "5999" << 11025 << 1 << 16 << true << "采样频率 5999 → 11025";
        QTest::newRow("rate 6000") << "Rate" << "6000" << 6000 << 1 << 16 << true << "";
        QTest::newRow("rate 44100") << "Rate" << "44100" << 44100 << 1 << 16 << true << "";
        QTest::newRow("channels 3") << "Channels" << "3" << 11025 << 1 << 16 << true << "声道 3 → 1";
        QTest::newRow("channels 2") << "Channels" << "2" << 11025 << 2 << 16 << true << "";
        QTest::newRow("resolution 12") << "Resolution" << "12" << 11025 << 1 << 16 << true << "采样位数 12 → 16";
        QTest::newRow("resolution 8") << "Resolution" << "8" << 11025 << 1 << 8 << true << "";
        // An unreadable automatic-save flag keeps the default of true with no message; only
        // "False" turns it off.
        QTest::newRow("save maybe") << "WaveAutomaticSave" << "maybe" << 11025 << 1 << 16 << true << "";
        QTest::newRow("save false") << "WaveAutomaticSave" << "False" << 11025 << 1 << 16 << false << "";
    }
    void badSettingsFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, replaced);
        // Through the real interpreter: the values read are the ones it records with.
        FakeMciDevices devices;
        Rig r(&devices.mci);
        r.store(key, value);
        r.session.load();
        QTEST(r.session.wave().captureRate(), "rate");
        QTEST(r.session.wave().captureChannels(), "channels");
        QTEST(r.session.wave().captureBits(), "bits");
        QTEST(r.session.waveAutomaticSave(), "automatic");
        // The single message joins a fixed heading with a line of the form "name old → new".
        const QStringList said =
            replaced.isEmpty() ? QStringList()
                               : QStringList{QStringLiteral("保存的录音设置不能使用，已改用默认值：\n") + replaced};
        QCOMPARE(r.texts(), said);
        // Said once: resetting reads the stored value again, silently; a take works.
        r.session.reset();
        r.session.record();
        devices.wave->deliverCapture(QByteArray(4000, '\0'));
        r.session.stop();
        QCOMPARE(r.texts(), said);
        // The 4000 delivered bytes must give a length above the 10 ms shown when there is no take.
        QVERIFY(r.session.sliderMaximumMs() > 10);
        // Unloading writes the value in use, so the next start is quiet.
        r.session.unload();
        // section(u' ', -1) takes the last word, after the arrow, which is the fallback value that
        // unload writes back.
        if (!replaced.isEmpty())
            QCOMPARE(r.stored(qPrintable(key)), replaced.section(u' ', -1));
    }

    void manualTakeIsNamedByItsRecordingTimes()
    {
        Rig r;
        r.session.load();
        r.session.record();
        QCOMPARE(r.commands.sent.last(), QStringLiteral("record capture"));
        QCOMPARE(buttons(r.session), QStringLiteral("-S--"));
        r.clock.advanceSecs(12);
        r.session.stop();
        // After stop, record, play and save are enabled, and the slider's maximum is the position
        // answer of 12000 ms.
        QCOMPARE(buttons(r.session), QStringLiteral("R-PV"));
        QCOMPARE(r.session.sliderMaximumMs(), qint64(12000));
        QCOMPARE(r.session.startTime(), at(9, 0));
        QCOMPARE(r.session.stopTime(), at(9, 0, 12));

        // Playing back from a point and stopping that playback keeps the recording's times.
        r.session.setSliderValueMs(2500);
        r.session.play();
        QCOMPARE(r.commands.sent.last(), QStringLiteral("play capture from 2500"));
        // During playback, record, stop and save are enabled; only play is not.
        QCOMPARE(buttons(r.session), QStringLiteral("RS-V"));
        r.clock.advanceSecs(60);
        // Stopping a playback 60 s later leaves the take's stop time and the slider's maximum
        // unchanged.
        r.session.stop();
        QCOMPARE(r.session.stopTime(), at(9, 0, 12));
        QCOMPARE(r.session.sliderMaximumMs(), qint64(12000));

        // A cancelled save sends nothing; the proposal sits in the data folder.
        r.commands.sent.clear();
        r.session.save();
        // With no answer queued, the dialog counts as cancelled. It opens on the data folder with
        // a proposal whose times use dashes.
        QCOMPARE(r.dialogs.requests.last().folder,
                 r.dir.filePath(QStringLiteral("data/Radio_from_2026-03-14_09-00-00_to_2026-03-14_09-00-12.wav")));
        QVERIFY(r.commands.sent.isEmpty());
        const QString chosen = r.dir.filePath(QStringLiteral("takes/one.wav"));
        r.dialogs.answers << chosen;
        r.session.save();
        QCOMPARE(r.commands.sent, QStringList{QStringLiteral("save capture ") + quoteMciWord(chosen)});
        // The folder of the chosen name is remembered as the folder for the next save.
        QCOMPARE(r.session.saveFolder(), r.dir.filePath(QStringLiteral("takes")));
        QVERIFY(r.sink.messages.isEmpty());
    }

    void compactBarRecordsThenPlays()
    {
        Rig r;
        r.session.load();
        r.session.setWide(false);
        r.session.compactRecordOrPlay();
        QCOMPARE(r.session.command3Caption(), QStringLiteral("播放"));
        QCOMPARE(r.commands.sent.last(), QStringLiteral("record capture"));
        r.commands.sent.clear();
        r.session.compactRecordOrPlay();
        QCOMPARE(r.commands.sent.first(), QStringLiteral("stop capture"));
        QCOMPARE(r.commands.sent.last(), QStringLiteral("play capture from 0"));
        QCOMPARE(r.session.command3Caption(), QStringLiteral("播放"));
        r.session.compactReset();
        QCOMPARE(r.session.command3Caption(), QStringLiteral("录音"));
        QCOMPARE(buttons(r.session), QStringLiteral("R---"));
        QCOMPARE(r.session.sliderMaximumMs(), qint64(10));
    }

    void tickShowsStatusAndCaption()
    {
        Rig r;
        r.session.load();
        r.session.setWide(false);
        // In the narrow layout the caption is the bare mode text; the wide layout adds the prefix.
        r.session.tick();
        QCOMPARE(r.session.caption(), QStringLiteral("recording"));
        r.session.setWide(true);
        r.commands.answers.insert(QStringLiteral("status capture mode"), QStringLiteral("stopped"));
        r.session.tick();
        QCOMPARE(r.session.caption(), QStringLiteral("Lirra录音机：stopped"));
        // Once the device reports stopped, play is enabled even though no take was recorded, so
        // save stays off.
        QCOMPARE(buttons(r.session), QStringLiteral("R-P-"));
        QVERIFY(r.session.statisticsText().startsWith(QStringLiteral("Length recording")));

        r.session.chooseProgrammedRecording();
        // In programmed mode the statistics end with the save kind and the two proposed times.
        r.session.tick();
        QVERIFY(r.session.statisticsText().endsWith(
            QStringLiteral("Programmed recording (automatic save)\r\n\r\nStart time:  2026-03-14 09:15:00\r\n"
                           "Stop time:  2026-03-14 09:30:00")));
    }

    void programmedTakeRunsByTheClock_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("oneTick");
        // One row per save kind, plus a row whose single tick jumps from the start time to past
        // the stop time.
        QTest::newRow("automatic save") << true << false;
        QTest::newRow("manual save") << false << false;
        QTest::newRow("start and stop in one tick") << true << true;
    }
    void programmedTakeRunsByTheClock()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, oneTick);
        Rig r;
        r.programmed(automatic);
        QCOMPARE(r.session.recordEnabled(), false);

        r.clock.time = at(9, 10);
        // At exactly the start time nothing starts; recording begins only once the clock is past
        // it. In the same way, at 9:20 the take keeps running.
        r.session.tick();
        QVERIFY(!r.commands.sent.contains(QStringLiteral("record capture")));
        if (!oneTick) {
            r.clock.time = at(9, 10, 1);
            r.session.tick();
            QCOMPARE(r.commands.sent.count(QStringLiteral("record capture")), 1);
            QVERIFY(r.session.programmedRunning());
            QCOMPARE(buttons(r.session), QStringLiteral("-S--"));
            r.clock.time = at(9, 20);
            r.session.tick();
            QVERIFY(r.session.programmedRunning());
        }
        r.clock.time = at(9, 20, 1);
        // At 9:20:01 the take stops. In the one-tick row this single tick both starts and stops
        // it, so each command appears once.
        r.session.tick();
        QCOMPARE(r.commands.sent.count(QStringLiteral("record capture")), 1);
        QCOMPARE(r.commands.sent.count(QStringLiteral("stop capture")), 1);
        QVERIFY(!r.session.programmedRunning());
        QVERIFY(r.session.programmedDone());
        QCOMPARE(buttons(r.session), QStringLiteral("R-PV"));
        QCOMPARE(r.session.sliderMaximumMs(), qint64(12000));
        // After the programmed take, the session is back in manual recording.
        QVERIFY(r.session.wave().manualRecording());
        const QString name = r.dir.filePath(
            QStringLiteral("data/Radio_from_2026-03-14_09.10.00_to_2026-03-14_09.20.00.wav"));
        if (automatic) {
            QCOMPARE(r.texts(), QStringList{Saved + name});
            QCOMPARE(r.session.waveFileName(), name);
            QVERIFY(r.commands.sent.contains(QStringLiteral("save capture ") + quoteMciWord(name)));
        } else {
            QCOMPARE(r.texts(), QStringList{Ready});
        }
        // The take ran once: later ticks start nothing.
        r.clock.time = at(9, 30);
        // A tick after the window has closed must not start a second take.
        r.session.tick();
        QCOMPARE(r.commands.sent.count(QStringLiteral("record capture")), 1);
    }

    void programmedTakeStoppedByHand()
    {
        Rig r;
        r.programmed(true);
        r.clock.time = at(9, 11);
        r.session.tick();
        r.clock.time = at(9, 12);
        r.session.stop();
        QVERIFY(r.session.programmedDone());
        QVERIFY(r.session.wave().manualRecording());
        QCOMPARE(r.session.stopTime(), at(9, 12));
        r.clock.time = at(9, 25);
        r.session.tick();
        QCOMPARE(r.commands.sent.count(QStringLiteral("record capture")), 1);
        QVERIFY(r.sink.messages.isEmpty());
    }

    void clockSetBackDuringAProgrammedTake()
    {
        Rig r;
        // Setting the clock back to 8:00 mid-take does not stop it. It ends only when the clock
        // passes the stop time, and the single message is the save notice.
        r.programmed(true);
        r.clock.time = at(9, 11);
        r.session.tick();
        r.clock.time = at(8, 0);
        r.session.tick();
        QVERIFY(r.session.programmedRunning());
        QCOMPARE(r.commands.sent.count(QStringLiteral("record capture")), 1);
        r.clock.time = at(9, 21);
        r.session.tick();
        QVERIFY(r.session.programmedDone());
        QCOMPARE(r.sink.messages.size(), 1);
    }

    // A failed automatic save shows the failure and the take stays ready to be saved by hand.
    void failedAutomaticSaveIsNotReportedAsSaved()
    {
        FakeMciDevices devices;
        // The data folder does not exist, so the automatic save must fail.
        Rig r(&devices.mci, devices.dir.filePath(QStringLiteral("missing/folder")));
        r.programmed(true);
        r.clock.time = at(9, 21);
        r.session.tick();
        const QString name = devices.dir.filePath(
            QStringLiteral("missing/folder/Radio_from_2026-03-14_09.10.00_to_2026-03-14_09.20.00.wav"));
        // The failure is followed by the Ready text, as for a take without automatic save; save
        // stays enabled and no file exists.
        QCOMPARE(r.texts(), (QStringList{QStringLiteral("保存文件失败，文件名：") + name, Ready}));
        QVERIFY(r.session.saveEnabled());
        QVERIFY(!QFile::exists(name));
    }

    // A failing device shows each failure once, again only after the command worked in between.
    void failingDeviceDoesNotFloodMessages()
    {
        Rig r;
        r.session.load();
        r.commands.failing << QStringLiteral("status capture mode");
        // Three ticks with the same failing status command give only one message. One tick that
        // succeeds re-arms it, so the next failure shows again.
        r.session.tick();
        r.session.tick();
        r.session.tick();
        QCOMPARE(r.texts(), QStringList{QStringLiteral("返回当前状态失败...")});
        r.commands.failing.clear();
        r.session.tick();
        r.commands.failing << QStringLiteral("status capture mode");
        r.session.tick();
        QCOMPARE(r.sink.messages.size(), 2);
        // A button's failure is always shown.
        r.commands.failing << QStringLiteral("record capture");
        // Each failed record shows its message, bringing the count from 2 to 4.
        r.session.record();
        r.session.record();
        QCOMPARE(r.sink.messages.size(), 4);
    }

    // A tick arriving while a message of the previous one is shown does nothing.
    void tickInsideAMessageIsSkipped()
    {
        Rig r;
        r.programmed(false);
        // The callback ticks again while the Ready message is shown; that nested tick must send no
        // second stop and show nothing.
        r.sink.whileShown = [&] { r.session.tick(); };
        r.clock.time = at(9, 21);
        r.session.tick();
        QCOMPARE(r.texts(), QStringList{Ready});
        QCOMPARE(r.commands.sent.count(QStringLiteral("stop capture")), 1);
    }

    // The MIDI file chosen for a take is gone when the take starts: the sequencer cannot open it,
    // the user hears so, and the take is recorded all the same.
    void midiFileDeletedBeforeTheTake()
    {
        FakeMciDevices devices;
        Rig r(&devices.mci);
        // A folder with a space and an upper-case extension. The file is removed only after being
        // chosen.
        const QString midi = r.dir.filePath(QStringLiteral("my songs/Song.MID"));
        QVERIFY(QDir(r.dir.path()).mkpath(QStringLiteral("my songs")));
        QVERIFY(writeFile(midi, "MThd"));
        r.session.load();
        r.dialogs.answers << midi;
        r.session.chooseMidiFile();
        QCOMPARE(r.session.wave().midiFile(), midi);
        QVERIFY(QFile::remove(midi));
        r.session.record();
        QCOMPARE(r.texts(), (QStringList{QStringLiteral("Midi 文件 ") + midi + QStringLiteral(" 将被记录！"),
                                         QStringLiteral("打开 MIDI 文件失败！"), QStringLiteral("播放 MIDI 文件失败！")}));
        // The capture still started with the default format, 11025 Hz, mono, 16 bits.
        QCOMPARE(devices.wave->calls.value(0), QStringLiteral("capture 11025/1/16"));
        devices.wave->deliverCapture(QByteArray(22050, '\0'));
        r.session.stop();
        // 16-bit mono at 11025 Hz is 22050 bytes/s, so the 22050 delivered bytes last 1000 ms.
        QCOMPARE(r.session.sliderMaximumMs(), qint64(1000));
        r.session.save();
        // The save proposal is the MIDI path with its extension replaced by .wav.
        QCOMPARE(r.dialogs.requests.last().folder, r.dir.filePath(QStringLiteral("my songs/Song.wav")));
        r.session.reset();
        // reset forgets the chosen MIDI file.
        QVERIFY(r.session.wave().midiFile().isEmpty());
    }

    // The name the take is saved under always ends in ".wav", whether proposed or typed.
    void savedTakeIsAWaveFile_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the proposal is accepted
        QTest::addColumn<QString>("saved");
        QTest::newRow("proposal accepted") << "" << "Radio_from_2026-03-14_09-00-00_to_2026-03-14_09-00-12.wav";
        QTest::newRow("typed without extension") << "lesson" << "lesson.wav";
        QTest::newRow("typed with a dot") << "lesson 1.2" << "lesson 1.2.wav";
        QTest::newRow("typed with .WAV") << "LESSON.WAV" << "LESSON.WAV";
        // Only a .wav ending, in any letter case, is kept; any other extension gets .wav appended.
        QTest::newRow("typed as an MP3") << "lesson.mp3" << "lesson.mp3.wav";
    }
    void savedTakeIsAWaveFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        FakeMciDevices devices;
        Rig r(&devices.mci);
        r.session.load();
        r.session.record();
        devices.wave->deliverCapture(QByteArray(4410, '\0'));
        r.clock.advanceSecs(12);
        r.session.stop();
        const QString folder = r.dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        // The proposal is built with the function under test; an empty MIDI name gives the name
        // made from the take's times.
        r.dialogs.answers << (typed.isEmpty() ? folder + u'/' + manualSaveProposal({}, at(9, 0), at(9, 0, 12))
                                              : folder + u'/' + typed);
        QVERIFY(r.session.takeUnsaved());
        r.session.save();
        QVERIFY(r.sink.messages.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{saved});
        // The file is the 44-byte header plus the 4410 delivered bytes.
        QCOMPARE(QFileInfo(folder + u'/' + saved).size(), qint64(44 + 4410));
        QVERIFY(!r.session.takeUnsaved());
    }

    // An existing file is replaced only when the user says so; saying no brings the dialog back,
    // with the file untouched.
    void saveAsksBeforeReplacing()
    {
        FakeMciDevices devices;
        Rig r(&devices.mci);
        r.session.load();
        r.session.record();
        devices.wave->deliverCapture(QByteArray(4410, '\x11'));
        r.session.stop();
        const QString target = r.dir.filePath(QStringLiteral("take.wav"));
        QVERIFY(writeFile(target, "an older take"));

        // The first answer picks the existing file; the second, empty, cancels the dialog that
        // reopens after the user says no.
        r.dialogs.answers << target << QString();
        r.sink.answers << false;
        r.session.save();
        QCOMPARE(r.texts(), QStringList{QStringLiteral("take.wav 已存在，要替换它吗？")});
        QCOMPARE(r.sink.messages[0].icon, MessageIcon::Question);
        QCOMPARE(r.dialogs.requests.size(), 2);
        QCOMPARE(r.dialogs.requests[1].folder, target); // back in the dialog at the chosen name
        QCOMPARE(readFile(target), QByteArray("an older take"));
        QVERIFY(r.session.takeUnsaved());

        // The answer to the question given by typing the name without its extension.
        r.dialogs.answers << r.dir.filePath(QStringLiteral("take"));
        // Typing "take" maps to take.wav, which exists, so the question comes again; yes replaces
        // the file.
        r.sink.answers << true;
        r.session.save();
        QCOMPARE(r.sink.messages.size(), 2);
        QCOMPARE(readFile(target).size(), 44 + 4410);
        QVERIFY(!r.session.takeUnsaved());
        // No file is left beside the take.
        QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("take.wav")});
    }

    // A save that cannot be written says so in Chinese and loses nothing: the older file stays
    // as it was, and the take can still be saved elsewhere.
    void failedSaveLosesNothing_data()
    {
        QTest::addColumn<bool>("fullDisk"); // else a read-only folder
        QTest::newRow("read-only folder") << false;
        QTest::newRow("full disk") << true;
    }
    void failedSaveLosesNothing()
    {
        QFETCH(bool, fullDisk);
        FakeMciDevices devices;
        Rig r(&devices.mci);
        r.session.load();
        r.session.record();
        devices.wave->deliverCapture(QByteArray(200000, '\x22'));
        r.session.stop();
        const QString folder = r.dir.filePath(QStringLiteral("takes"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/take.wav");
        QVERIFY(writeFile(target, "an older take"));
        r.dialogs.answers << target;
        r.sink.answers << true;
        if (fullDisk) {
            // 64 KiB is far below the 44 + 200000 bytes of the file, so the write fails partway
            // through. The limit ends with this block, so the later save elsewhere is not limited.
            FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.active());
            r.session.save();
        } else {
            // Write permission is dropped, and a probe file checks whether this user can still
            // write in the folder.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            const bool writable = QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
            if (!writable)
                r.session.save();
            QFile::remove(folder + QStringLiteral("/probe"));
            // Permissions are restored before QSKIP, so the temporary folder can still be removed.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (writable)
                QSKIP("this user writes into read-only folders");
        }
        // The question, then the failure. The older file keeps its bytes, and no partial file is
        // left beside it.
        QCOMPARE(r.texts(), (QStringList{QStringLiteral("take.wav 已存在，要替换它吗？"),
                                         QStringLiteral("保存文件失败，文件名：") + target}));
        QCOMPARE(readFile(target), QByteArray("an older take"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("take.wav")});
        QVERIFY(r.session.takeUnsaved());
        QVERIFY(r.session.saveEnabled());

        const QString elsewhere = r.dir.filePath(QStringLiteral("take.wav"));
        r.dialogs.answers << elsewhere;
        r.session.save();
        QCOMPARE(QFileInfo(elsewhere).size(), qint64(44 + 200000));
        QVERIFY(!r.session.takeUnsaved());
    }

    // The play-from slider shows the length of the take last recorded, whatever playback came
    // before: a playback that ran to its end, or Play on a fresh window.
    void sliderShowsTheNewTakeAfterAPlayback_data()
    {
        QTest::addColumn<bool>("takeBefore");
        QTest::newRow("after a playback that ended by itself") << true;
        QTest::newRow("after Play on a fresh window") << false;
    }
    void sliderShowsTheNewTakeAfterAPlayback()
    {
        QFETCH(bool, takeBefore);
        Rig r;
        r.session.load();
        if (takeBefore) {
            r.session.record();
            r.session.stop();
            QCOMPARE(r.session.sliderMaximumMs(), qint64(12000));
        }
        // A stopped mode enables play even on a fresh window that has no take.
        r.commands.answers.insert(QStringLiteral("status capture mode"), QStringLiteral("stopped"));
        r.session.tick();
        QVERIFY(r.session.playEnabled());
        r.session.play();
        QVERIFY(r.session.playing());
        r.session.tick(); // the playback has ended by itself
        QVERIFY(!r.session.playing());
        QVERIFY(!r.session.stopEnabled());

        r.commands.answers.insert(QStringLiteral("status capture mode"), QStringLiteral("recording"));
        r.commands.answers.insert(QStringLiteral("status capture position"), QStringLiteral("5000"));
        // The new position answer of 5000 must become the slider's maximum, replacing any earlier
        // value.
        r.session.record();
        r.session.stop();
        QCOMPARE(r.session.sliderMaximumMs(), qint64(5000));
    }

    // A recording the device ended by itself keeps what it captured: it can be played and saved.
    void recordingEndedByTheDeviceCanBeSaved()
    {
        Rig r;
        r.session.load();
        r.session.record();
        r.session.tick();
        QCOMPARE(buttons(r.session), QStringLiteral("-S--"));
        r.clock.advanceSecs(12);
        // The device reports stopped while recording. The next tick ends the take, taking its stop
        // time from the clock.
        r.commands.answers.insert(QStringLiteral("status capture mode"), QStringLiteral("stopped"));
        r.session.tick();
        QCOMPARE(buttons(r.session), QStringLiteral("R-PV"));
        QCOMPARE(r.session.sliderMaximumMs(), qint64(12000));
        QCOMPARE(r.session.stopTime(), at(9, 0, 12));
        QVERIFY(r.session.takeUnsaved());
    }

    // 设置 resets the recorder: a take not saved yet is given up only when the user says so.
    void settingsAsksBeforeDiscardingATake_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("asks");
        QTest::newRow("fresh window") << "fresh" << false;
        QTest::newRow("recording") << "recording" << true;
        QTest::newRow("take not saved") << "take" << true;
        QTest::newRow("take played back") << "played" << true;
        QTest::newRow("take saved") << "saved" << false;
        QTest::newRow("empty take") << "empty" << false;
    }
    void settingsAsksBeforeDiscardingATake()
    {
        QFETCH(QString, state);
        QFETCH(bool, asks);
        // Each state is tried with both answers, and each pass uses a fresh Rig so nothing carries
        // over.
        for (const bool discard : {false, true}) {
            Rig r;
            r.session.load();
            // A position of 0 makes the take empty, so there is nothing to lose and no question.
            if (state == u"empty")
                r.commands.answers.insert(QStringLiteral("status capture position"), QStringLiteral("0"));
            if (state != u"fresh")
                r.session.record();
            if (state != u"fresh" && state != u"recording")
                r.session.stop();
            if (state == u"played")
                r.session.play();
            if (state == u"saved") {
                r.dialogs.answers << r.dir.filePath(QStringLiteral("take.wav"));
                r.session.save();
            }
            // These snapshots show that a declined reset changes neither buttons nor slider.
            const QString buttonsBefore = buttons(r.session);
            const qint64 sliderBefore = r.session.sliderMaximumMs();
            r.commands.sent.clear();
            r.sink.answers << discard;
            const bool reset = r.session.settings();
            QCOMPARE(r.texts(), asks ? QStringList{QStringLiteral("录音尚未保存，确实要放弃吗？")} : QStringList());
            // The reset happens when no question was needed or when the user agreed to discard.
            QCOMPARE(reset, !asks || discard);
            if (reset) {
                QCOMPARE(buttons(r.session), QStringLiteral("R---"));
                // A reset reopens the device, beginning with "close all".
                QCOMPARE(r.commands.sent.value(0), QStringLiteral("close all"));
                QVERIFY(!r.session.takeUnsaved());
            } else {
                QCOMPARE(buttons(r.session), buttonsBefore);
                QCOMPARE(r.session.sliderMaximumMs(), sliderBefore);
                QVERIFY(r.commands.sent.isEmpty());
            }
        }
    }

    void startTimeRules_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("stop");
        // These are the times that loading proposes, used for rows that must leave them unchanged.
        const QDateTime start = at(9, 15), stop = at(9, 30);
        QTest::newRow("cancelled") << "" << "" << start << stop;
        QTest::newRow("no such day") << "2026-02-30 10:00" << "输入的时间无效！" << start << stop;
        QTest::newRow("hour 25") << "25:00" << "输入的时间无效！" << start << stop;
        // A 10000-character answer is treated like any other invalid text.
        QTest::newRow("10000 characters") << QString(10000, u'1') << "输入的时间无效！" << start << stop;
        // A time in the past shows its message and leaves the start unchanged.
        QTest::newRow("past") << "2026-03-14 08:00" << "Recording events in the past is not possible..."
                              << at(9, 15) << stop;
        QTest::newRow("before stop") << "2026-03-14 09:20:30" << "" << at(9, 20, 30) << stop;
        // Surrounding spaces are ignored. A start after the stop moves the stop to 15 minutes past
        // the new start.
        QTest::newRow("after stop") << " 2026-03-14 10:00 " << "" << at(10, 0) << at(10, 15);
    }
    void startTimeRules()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Rig r;
        r.session.load();
        r.inputs.answers << answer;
        r.session.askStartTime();
        QCOMPARE(r.inputs.questions.last().proposal, QStringLiteral("2026-03-14 09:15:00"));
        QCOMPARE(r.inputs.questions.last().title, QStringLiteral("开始时间"));
        QCOMPARE(r.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(r.session.startTime(), "start");
        QTEST(r.session.stopTime(), "stop");
    }

    void stopTimeRules_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QDateTime>("stop");
        // A stop equal to the start is accepted.
        QTest::newRow("equal to start") << "2026-03-14 09:15" << "" << at(9, 15);
        QTest::newRow("before start") << "2026-03-14 09:14:59" << "结束时间必须大于开始时间！" << at(9, 20);
        QTest::newRow("invalid") << "tomorrow" << "输入的时间无效！" << at(9, 30);
        QTest::newRow("later") << "2026-03-15 00:00:00" << "" << QDateTime(QDate(2026, 3, 15), QTime(0, 0));
    }
    void stopTimeRules()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Rig r;
        r.session.load();
        r.inputs.answers << answer;
        r.session.askStopTime();
        QCOMPARE(r.inputs.questions.last().title, QStringLiteral("结束时间"));
        QCOMPARE(r.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(r.session.stopTime(), "stop");
    }

    void programmedModeMovesPastTimes()
    {
        Rig r;
        r.session.load();
        // Choosing programmed recording at 10:00 moves the past proposals to 10:15 and 10:30. The
        // times label shows only in programmed mode.
        r.clock.time = at(10, 0);
        r.session.chooseProgrammedRecording();
        QCOMPARE(r.session.startTime(), at(10, 15));
        QCOMPARE(r.session.stopTime(), at(10, 30));
        QVERIFY(r.session.timesLabelVisible());
        r.session.chooseManualRecording();
        QVERIFY(!r.session.timesLabelVisible());
        QVERIFY(r.session.recordEnabled());
        // The stop box proposes start + 15 minutes when the start lies after the stop.
        r.inputs.answers << QStringLiteral("2026-03-14 11:00");
        r.session.askStartTime();
        r.session.askStopTime();
        // With the start at 11:00, after the stop, the stop box proposes 11:15.
        QCOMPARE(r.inputs.questions.last().proposal, QStringLiteral("2026-03-14 11:15:00"));
    }

    void settingsAndResetReturnToIdle()
    {
        Rig r;
        r.session.load();
        r.session.setCaptureRate(44100);
        r.session.record();
        r.session.stop();
        // The stored rate changes behind the session's back, and settings() reads it again.
        r.store(QStringLiteral("Rate"), QStringLiteral("22050"));
        r.sink.answers << true; // the take is given up
        QVERIFY(r.session.settings());
        QCOMPARE(buttons(r.session), QStringLiteral("R---"));
        QCOMPARE(r.session.wave().captureRate(), 22050);
        QCOMPARE(r.session.sliderMaximumMs(), qint64(10));
        r.session.openRecordingControls();
        // The launcher receives exactly one call string.
        QCOMPARE(r.launcher.calls, QStringList{QStringLiteral("start pavucontrol --tab=4")});
        r.inputs.answers << QStringLiteral("/x/take.wav");
        r.session.askFileName();
        // askFileName takes the typed answer as it stands.
        QCOMPARE(r.session.waveFileName(), QStringLiteral("/x/take.wav"));
    }

    void homePage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("none stored: the manual's page about the program") << QString() << QStringList{"manual about.md"};
        QTest::newRow("stored") << "https://news.example.com/recorder" << QStringList{"open https://news.example.com/recorder"};
        QTest::newRow("missing file") << "file:///nowhere/home.html" << QStringList{"manual about.md"};
        QTest::newRow("program") << "/usr/bin/sh" << QStringList{"manual about.md"};
    }
    void homePage()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, calls);
        Rig r;
        if (!stored.isEmpty())
            r.settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("homepage"), stored);
        r.session.load();
        r.session.openHomePage();
        QCOMPARE(r.launcher.calls, calls);
    }

    void saveProposals_data()
    {
        QTest::addColumn<QString>("midi");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("no MIDI") << "" << "Radio_from_2026-03-14_09-00-00_to_2026-03-14_09-00-12.wav";
        QTest::newRow("lower case") << "/m/song.mid" << "/m/song.wav";
        QTest::newRow("MID in a folder") << "/MIDI/MIDfiles/SONG.MID" << "/MIDI/MIDfiles/SONG.wav";
        QTest::newRow("no extension") << "/m/song" << "/m/song.wav";
        QTest::newRow("a wav as MIDI") << "/m/x.wav" << "Radio_from_2026-03-14_09-00-00_to_2026-03-14_09-00-12.wav";
    }
    void saveProposals()
    {
        QFETCH(QString, midi);
        QTEST(manualSaveProposal(midi, at(9, 0), at(9, 0, 12)), "proposal");
    }

    void timeTextRoundTrips()
    {
        // 23:59:58 checks that the seconds survive formatting and parsing back to the same time.
        const QDateTime t = at(23, 59, 58);
        QCOMPARE(recorderTimeText(t), QStringLiteral("2026-03-14 23:59:58"));
        QCOMPARE(parseRecorderTime(recorderTimeText(t)), t);
        QCOMPARE(automaticSaveName(at(9, 0), at(9, 5)),
                 QStringLiteral("Radio_from_2026-03-14_09.00.00_to_2026-03-14_09.05.00.wav"));
    }

    void geometry()
    {
        // 1600 × 1000 pixels.
        QCOMPARE(recorderLoadRectTwips(24000, 15000), QRect(10102, 7587, 3795, 2025));
        const RecorderLayout compact = recorderCompactLayout(QRect(0, 0, 24000, 15000));
        QCOMPARE(compact.windowTwips, QRect(21500, 120, 1710, 840));
        QCOMPARE(compact.command1Twips, QPoint(1200, 60));
        QVERIFY(compact.compact);
        const RecorderLayout wide = recorderToggledLayout(compact);
        QCOMPARE(wide.windowTwips, QRect(19500, 120, 3885, 2400));
        QCOMPARE(wide.command1Twips, QPoint(3360, 1620));
        QCOMPARE(wide.command1Caption, QStringLiteral("＜"));
        QVERIFY(!wide.compact);
        // Toggling twice returns to the compact rectangle, and the caption flips back.
        const RecorderLayout back = recorderToggledLayout(wide);
        QCOMPARE(back.windowTwips, compact.windowTwips);
        QCOMPARE(back.command1Caption, QStringLiteral("＞"));
    }

    void statusInChinese_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("a take") << "Length recording  12.5 s ( 275625 bytes)\r\nMono -  16 bits -  22050 samples per second \r\n\r\n"
                                << QStringLiteral("录音长度 12.5 秒（275625 字节）\r\n单声道 - 16 位 - 22050 Hz\r\n\r\n");
        QTest::newRow("stereo, empty") << "Length recording  0 s ( 0 bytes)\r\nStereo -  8 bits -  44100 samples per second \r\n\r\n"
                                       << QStringLiteral("录音长度 0 秒（0 字节）\r\n立体声 - 8 位 - 44100 Hz\r\n\r\n");
        QTest::newRow("channels unknown") << "Length recording  1 s ( 2 bytes)\r\n 16 bits -  8000 samples per second \r\n\r\n"
                                          << QStringLiteral("录音长度 1 秒（2 字节）\r\n16 位 - 8000 Hz\r\n\r\n");
        QTest::newRow("programmed") << "Length recording  0 s ( 0 bytes)\r\nMono -  16 bits -  11025 samples per second \r\n\r\n"
                                       "Programmed recording (automatic save)\r\n\r\nStart time:  2026-03-14 09:10:00\r\nStop time:  2026-03-14 09:20:00"
            << QStringLiteral("录音长度 0 秒（0 字节）\r\n单声道 - 16 位 - 11025 Hz\r\n\r\n定时录音（自动保存）\r\n\r\n"
                              "开始时间：2026-03-14 09:10:00\r\n结束时间：2026-03-14 09:20:00");
        QTest::newRow("manual save") << "Programmed recording (manual save)" << QStringLiteral("定时录音（手动保存）");
        QTest::newRow("other text stays") << "status unknown" << "status unknown";
    }
    void statusInChinese()
    {
        QFETCH(QString, english);
        QTEST(recorderStatusInChinese(english), "chinese");
    }

    // The compact bar stays in the available area, its frame included, and off the calling
    // window's title bar and toolbar.
    void compactBarPlacement_data()
    {
        // By default the bar sits 120 twips below the top of the available area. A keep-clear
        // rectangle that reaches the bar's columns pushes it to that rectangle's bottom with no
        // gap: 855, then 1455. A rectangle ending at x 9000 is ignored. The bar never passes the
        // available bottom: 3000 − 840 = 2160.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QList<QRect>>("keepClear");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 24000, 15000);
        QTest::newRow("whole screen") << screen << QList<QRect>{} << QRect(21500, 120, 1710, 840);
        QTest::newRow("below a top panel") << QRect(0, 405, 24000, 14595) << QList<QRect>{} << QRect(21500, 525, 1710, 840);
        // A right dock moves the bar by the same amount: 23100 − 2500 = 20600.
        QTest::newRow("beside a right dock") << QRect(0, 0, 23100, 15000) << QList<QRect>{} << QRect(20600, 120, 1710, 840);
        QTest::newRow("below the caller's title bar") << QRect(0, 405, 24000, 14595)
            << QList<QRect>{QRect(0, 405, 24000, 450)} << QRect(21500, 855, 1710, 840);
        QTest::newRow("below title bar and toolbar, given in any order") << QRect(0, 405, 24000, 14595)
            << QList<QRect>{QRect(0, 855, 24000, 600), QRect(0, 405, 24000, 450)} << QRect(21500, 1455, 1710, 840);
        QTest::newRow("a caller elsewhere is no matter") << screen << QList<QRect>{QRect(0, 0, 9000, 450)}
                                                         << QRect(21500, 120, 1710, 840);
        QTest::newRow("never below the available area") << QRect(0, 0, 24000, 3000)
            << QList<QRect>{QRect(0, 0, 24000, 2900)} << QRect(21500, 2160, 1710, 840);
    }
    void compactBarPlacement()
    {
        QFETCH(QRect, available);
        QFETCH(QList<QRect>, keepClear);
        QFETCH(QRect, expected);
        QCOMPARE(recorderCompactLayout(available, keepClear).windowTwips, expected);
    }
};

QTEST_GUILESS_MAIN(RecorderSessionTest)
#include "recorder_session_test.moc"

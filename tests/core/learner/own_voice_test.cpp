/*
 * Checks OwnVoice, which records the learner into one WAV file through a multimedia control and
 * then draws, plays and repeats stretches of the take. SavingControl plays the recorder: on "Save"
 * it leaves chosen bytes in the open file, and monoTake builds such takes. Rig builds OwnVoice on
 * a fresh temporary environment with manual timers, so a test fires timer ticks and player status
 * ticks by hand. Order matters: recording starts from the silent template, stop saves, and only
 * then is the take read and drawn.
 */
#include "core/learner/own_voice.h"

#include "core/learner/own_voice_template.h"
#include "core/media/wav_header.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/file_bytes.h"
#include "support/manual_timer.h"
#include "support/temp_env.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {
// A recorder whose "Save" leaves `take` in the open file, as the real one writes the take.
class SavingControl : public FakeMultimediaControl {
public:
    // Writing the bytes before the base call puts the take in the file by the time OwnVoice reads
    // it after "Save"; the match ignores case, as OwnVoice sends "command Save".
    bool mci_command(const QString &command) override
    {
        if (command.compare(QLatin1String("save"), Qt::CaseInsensitive) == 0 && savedBytes)
            writeFileBytes(fileName, *savedBytes);
        return FakeMultimediaControl::mci_command(command);
    }
    // Left empty, "Save" writes nothing and the file keeps whatever was there.
    std::optional<QByteArray> savedBytes;
};

// A 44.1 kHz mono 16-bit take of samples copies of value, with the header's data size set to
// samples × 2 bytes.
QByteArray monoTake(int samples, qint16 value)
{
    WavHeader header;
    header.format = PcmFormat{44100, 1, 16};
    header.dataBytes = quint32(samples * 2);
    QByteArray bytes = header.toBytes();
    for (int i = 0; i < samples; ++i) {
        char le[2];
        qToLittleEndian<qint16>(value, le);
        bytes.append(le, 2);
    }
    return bytes;
}

struct Rig {
    Rig() { env.paths.ensureFolders(); }
    TempEnv env;
    SavingControl control;
    ManualTimerFactory timers;
    OwnVoice voice{control, timers, env.paths.recorderWav()};
    // Both indices follow the order in which OwnVoice makes its timers: the cursor timer first,
    // the seconds timer second.
    ManualTimer &cursorTimer() { return *timers.timers.at(0); }
    ManualTimer &secondsTimer() { return *timers.timers.at(1); }
};
} // namespace

class OwnVoiceTest : public QObject {
    Q_OBJECT
private slots:
    void templateIsCanonicalTwoSecondsOfSilence()
    {
        const QByteArray bytes = ownVoiceTemplate();
        // 44 header bytes plus 2 s × 44100 samples × 2 bytes = 176400 data bytes gives 176444.
        QCOMPARE(bytes.size(), 176444);
        const std::optional<WavHeader> header = WavHeader::parse(bytes);
        QVERIFY(header);
        QCOMPARE(header->format, (PcmFormat{44100, 1, 16}));
        QCOMPARE(header->dataBytes, 176400u);
        // Both fields come from their fixed offsets in the header: 44100 × 2 bytes each second,
        // and 2 bytes per mono 16-bit frame.
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 28), 88200); // bytes per second
        QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 32), qint16(2)); // block align
        QVERIFY(bytes.mid(44).count('\0') == 176400);
    }

    void recordingCountsSecondsThenDrawsTheTake()
    {
        Rig rig;
        // Any earlier take must be overwritten by the template as recording starts.
        writeFileBytes(rig.env.paths.recorderWav(), "an older take");
        QSignalSpy ready(&rig.voice, &OwnVoice::takeReady);
        rig.voice.setViewWidthTwips(4410);
        rig.voice.startRecording();
        QCOMPARE(fileBytes(rig.env.paths.recorderWav()), ownVoiceTemplate());
        // The device is closed and set up again before "Open" and "Record" are sent.
        QCOMPARE(rig.control.takeCalls(),
                 (QStringList{u"command Close"_qs, u"notify 0"_qs, u"wait 1"_qs, u"shareable 0"_qs,
                              u"update_interval 100"_qs, "file_name " + rig.env.paths.recorderWav(), u"command Open"_qs,
                              u"command Record"_qs}));
        QVERIFY(rig.voice.isRecording());
        QVERIFY(!rig.voice.playButtonEnabled());
        QVERIFY(!rig.voice.playButtonDown());
        QCOMPARE(rig.voice.marks().cursorX, waveform::HiddenX);
        // Each tick of the seconds timer adds one second to the label.
        for (int i = 0; i < 3; ++i)
            QVERIFY(rig.secondsTimer().fire());
        QCOMPARE(rig.voice.label(), u"已录音：3 秒"_qs);
        // Clicks on the view are ignored while recording.
        rig.voice.clickView(false, 100);
        QVERIFY(rig.control.takeCalls().isEmpty());

        // Set before stopping, so the "Save" sent by stopRecording is what writes this one-second
        // take.
        rig.control.savedBytes = monoTake(44100, 3000);
        rig.voice.stopRecording();
        QCOMPARE(rig.control.takeCalls(), (QStringList{u"command Stop"_qs, u"command Save"_qs}));
        QCOMPARE(ready.size(), 1);
        QVERIFY(rig.voice.label().isEmpty());
        QVERIFY(rig.voice.playButtonEnabled());
        QVERIFY(!rig.secondsTimer().isActive());
        const QList<waveform::WaveColumn> columns = rig.voice.columns();
        // 44100 samples over 4410 twips give 4410 columns; the first column sits at x 0 and a
        // constant value of 3000 draws at height 30.
        QCOMPARE(columns.size(), 4410);
        QCOMPARE(columns.first(), (waveform::WaveColumn{0, 30}));
    }

    void takesThatCannotBeDrawn_data()
    {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<qint64>("sampleCount");
        // Header only: the take has no samples, and the button still enables.
        QTest::newRow("44-byte take (no capture device)") << monoTake(0, 0) << 0LL;
        QTest::newRow("shorter than a header") << QByteArray("RIFF") << 0LL;
        // The extra byte makes no whole sample, so three samples are read.
        QTest::newRow("odd length") << monoTake(3, 100) + QByteArray(1, 'x') << 3LL;
    }
    void takesThatCannotBeDrawn()
    {
        QFETCH(QByteArray, saved);
        QFETCH(qint64, sampleCount);
        Rig rig;
        rig.voice.setViewWidthTwips(4410);
        rig.voice.startRecording();
        rig.control.savedBytes = saved;
        rig.voice.stopRecording();
        QCOMPARE(rig.voice.sampleCount(), sampleCount);
        QCOMPARE(rig.voice.columns().size(), sampleCount);
        QVERIFY(rig.voice.playButtonEnabled());
        // With no length known a click plays nothing.
        rig.control.takeCalls();
        // No length is known for this take, so the click sends no command.
        rig.voice.clickView(false, 100);
        QVERIFY(rig.control.takeCalls().isEmpty());
    }

    void playButtonFollowsThePlayersMode()
    {
        Rig rig;
        rig.voice.play();
        // Playback stops and closes the player before reopening the file and playing it.
        QCOMPARE(rig.control.takeCalls(),
                 (QStringList{u"notify 0"_qs, u"wait 1"_qs, u"shareable 0"_qs, u"update_interval 100"_qs,
                              u"command stop"_qs, u"command close"_qs, "file_name " + rig.env.paths.recorderWav(),
                              u"command Open"_qs, u"command Play"_qs}));
        QVERIFY(rig.voice.playButtonDown());
        QVERIFY(rig.cursorTimer().isActive());
        // A status tick in stopped mode is how the end of the take reaches the button and the
        // cursor timer.
        rig.control.mode = MultimediaControl::ModeStopped; // the take's end
        rig.control.tick(2000);
        QVERIFY(!rig.voice.playButtonDown());
        QVERIFY(!rig.cursorTimer().isActive());
        rig.control.mode = MultimediaControl::ModePlaying;
        rig.control.tick(100);
        QVERIFY(rig.voice.playButtonDown());
        QVERIFY(rig.cursorTimer().isActive());
        // Only stopped and playing modes change the button; recording leaves it as it was.
        rig.control.mode = MultimediaControl::ModeRecording; // another mode changes nothing
        rig.control.tick(100);
        QVERIFY(rig.voice.playButtonDown());
        rig.voice.stopPlayback();
        QVERIFY(!rig.voice.playButtonDown());
        QVERIFY(!rig.cursorTimer().isActive());
    }

    void markRepeatsAStretchOfTheTake()
    {
        Rig rig;
        rig.voice.setViewWidthTwips(2000);
        rig.control.opened = true;
        rig.control.lengthMs = 2000;
        // With the width and length both at 2000, x 910 lands at 1000 ms and x 110 at 200 ms.
        rig.voice.clickView(true, 910); // mark at 1000, the cursor stays
        QCOMPARE(rig.control.takeCalls(), QStringList{u"command stop"_qs});
        QCOMPARE(rig.voice.marks().markX, 1000);
        QCOMPARE(rig.voice.marks().cursorX, waveform::HiddenX);
        rig.voice.clickView(false, 110);
        QCOMPARE(rig.control.takeCalls(), (QStringList{u"from 200"_qs, u"command play"_qs}));
        rig.control.positionMs = 1100;
        // The first tick past the mark only moves the cursor; the next one plays again from 200.
        QVERIFY(rig.cursorTimer().fire());
        QCOMPARE(rig.voice.marks().cursorX, 1100);
        QVERIFY(rig.cursorTimer().fire());
        QCOMPARE(rig.control.takeCalls(), (QStringList{u"from 200"_qs, u"command play"_qs}));
        QCOMPARE(rig.voice.marks().cursorX, 200);
        // A double click takes the mark away.
        rig.voice.doubleClickView();
        QCOMPARE(rig.voice.marks().markX, waveform::HiddenX);
    }
};

QTEST_GUILESS_MAIN(OwnVoiceTest)
#include "own_voice_test.moc"

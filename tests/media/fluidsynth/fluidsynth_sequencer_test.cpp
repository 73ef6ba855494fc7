// The FluidSynth sequencer renders a generated MIDI file through SDL's disk driver.

#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mod_wave.h"
#include "media/fluidsynth/fluidsynth_sequencer.h"
#include "media/sdl/sdl_wave_device.h"
#include "support/recording_message_sink.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using namespace lirra::media;

namespace {

// Format 0, 96 ticks a quarter at the default 120 beats a minute: middle C for half a second.
QByteArray oneNoteMidi()
{
    const QByteArray track = QByteArray::fromHex("00c000"     // program 0
                                                 "00903c64"   // note on C4, velocity 100
                                                 "60803c40"   // 96 ticks later: note off
                                                 "00ff2f00"); // end of track
    QByteArray file = QByteArray::fromHex("4d546864000000060000000100604d54726b");
    // The track length goes after the header bytes as four bytes, most significant first; each
    // char() keeps only the low byte of its shift. The 15-byte track here appends 00 00 00 0f.
    const quint32 n = quint32(track.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return file + track;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens for writing and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int peakOf(const QByteArray &pcm16)
{
    int peak = 0;
    // The bytes are read as native-endian signed 16-bit samples; a trailing odd byte is ignored,
    // and an empty array gives 0.
    const auto *samples = reinterpret_cast<const qint16 *>(pcm16.constData());
    for (qsizetype i = 0; i < pcm16.size() / 2; ++i)
        peak = qMax(peak, qAbs(int(samples[i])));
    return peak;
}

} // namespace

class FluidSynthSequencerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A skip in initTestCase skips every test in the class, so none of them runs without a
        // SoundFont.
        if (FluidSynthSequencer::defaultSoundFont().isEmpty())
            QSKIP("no General MIDI SoundFont installed");
        // Set before any sequencer or device exists, so that SDL writes audio to a file through
        // its disk driver, with no delay between buffers.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        // The name holds a space and a non-ASCII character; the recording test derives the take's
        // name from it by changing only the suffix.
        m_midi = m_dir.filePath(QStringLiteral("one note 音.mid"));
        QVERIFY(writeFile(m_midi, oneNoteMidi()));
    }

    void playsTheFileToItsEnd()
    {
        const QString out = m_dir.filePath(QStringLiteral("midi.raw"));
        // encodeName turns the path into the local 8-bit encoding that an environment variable
        // holds.
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));
        FluidSynthSequencer sequencer;
        QSignalSpy finished(&sequencer, &FluidSynthSequencer::finished);
        QVERIFY2(sequencer.open(m_midi), qPrintable(sequencer.lastError()));
        QVERIFY2(sequencer.play(), qPrintable(sequencer.lastError()));
        QVERIFY(finished.wait(20000));
        sequencer.close();
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pcm = file.readAll();
        // 44100 * 4 / 2 = 88200 bytes, which is half a second of 44.1 kHz frames at four bytes
        // each.
        QVERIFY(pcm.size() >= 44100 * 4 / 2); // at least the half second of the note
        QVERIFY(peakOf(pcm) > 200); // the note sounds (silence is 0)
        // Played again after the end, it starts from the beginning.
        QVERIFY(sequencer.open(m_midi));
        // close() ran above, so the file is opened again; a second finished signal brings the spy
        // to two entries.
        QVERIFY(sequencer.play());
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.size(), 2);
    }

    void stopEndsWithoutFinishing()
    {
        // A 50 ms delay slows the disk driver so that stop() comes while the note still sounds.
        // The delay is set back to 0 before the wait, so later tests run at full speed.
        qputenv("SDL_DISKAUDIODELAY", "50");
        FluidSynthSequencer sequencer;
        QSignalSpy finished(&sequencer, &FluidSynthSequencer::finished);
        QVERIFY(sequencer.open(m_midi));
        QVERIFY(sequencer.play());
        sequencer.stop();
        qputenv("SDL_DISKAUDIODELAY", "0");
        // A finished signal within 300 ms would mean that stop let the file play to its end.
        QVERIFY(!finished.wait(300));
    }

    // A programmed take with a MIDI file: the file plays through the output while the input is
    // recorded; the take is saved beside it, and the MIDI file itself is never overwritten.
    void recordsWhileTheMidiFilePlays()
    {
        QByteArray input;
        // Writes 11025 little-endian 16-bit samples counting up from 0, 22050 bytes in all, which
        // the disk driver reads as the microphone.
        for (int i = 0; i < 11025; ++i)
            input.append(char(i & 0xff)).append(char((i >> 8) & 0xff));
        const QString in = m_dir.filePath(QStringLiteral("voice.raw"));
        QVERIFY(writeFile(in, input));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("o.raw"))));

        // The two factories give the interpreter SDL wave devices and FluidSynth sequencers; with
        // SDL on its disk driver, both play and capture go through files.
        MciInterpreter mci({[] { return std::make_unique<SdlWaveDevice>(); },
                            [] { return std::make_unique<FluidSynthSequencer>(); }},
                           m_dir.path());
        test::RecordingMessageSink sink;
        modWave wave(mci, sink);
        wave.setMidiFile(m_midi);
        wave.setManualRecording(false);
        wave.openCapture();
        wave.applyCaptureFormat();
        wave.startCapture();
        QString mode;
        // The test expects 0 from mciSendString and the mode "playing": starting the programmed
        // take also started the MIDI file.
        QCOMPARE(mci.mciSendString(QStringLiteral("status midi mode"), &mode), 0u);
        QCOMPARE(mode, "playing");
        QTRY_VERIFY_WITH_TIMEOUT(wave.capturePosition() >= 1000, 10000);
        wave.stopCapture();
        QCOMPARE(mci.mciSendString(QStringLiteral("status midi mode"), &mode), 0u);
        QCOMPARE(mode, "stopped");

        // Saving over the MIDI file is refused: the call returns false, the file keeps its
        // generated bytes, and exactly one message naming it reaches the sink.
        QVERIFY(!wave.saveCapture(m_midi));
        QFile midi(m_midi);
        QVERIFY(midi.open(QIODevice::ReadOnly));
        QCOMPARE(midi.readAll(), oneNoteMidi());
        const QString take = m_dir.filePath(QStringLiteral("one note 音.wav"));
        QVERIFY(wave.saveCapture(take));
        QFile saved(take);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // After the 44-byte header, the saved take holds exactly the bytes fed in as input.
        QCOMPARE(saved.readAll().mid(44, input.size()), input);
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages[0].text, "保存文件失败，文件名：" + m_midi);
        wave.closeCapture();
    }

    void refusals()
    {
        FluidSynthSequencer sequencer;
        // play() with nothing opened is refused.
        QVERIFY(!sequencer.play());
        const QString notMidi = m_dir.filePath(QStringLiteral("not.mid"));
        // A file that starts with RIFF but carries a .mid name is refused by open, as is a path
        // with no file.
        QVERIFY(writeFile(notMidi, "RIFF....WAVE"));
        QVERIFY(!sequencer.open(notMidi));
        QVERIFY(!sequencer.open(m_dir.filePath(QStringLiteral("missing.mid"))));
        // A sequencer built with a SoundFont path that does not exist fails to open even a valid
        // MIDI file, and it sets lastError.
        FluidSynthSequencer noFont(m_dir.filePath(QStringLiteral("missing.sf2")));
        QVERIFY(!noFont.open(m_midi));
        QVERIFY(!noFont.lastError().isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_midi;
};

QTEST_GUILESS_MAIN(FluidSynthSequencerTest)
#include "fluidsynth_sequencer_test.moc"

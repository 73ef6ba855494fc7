// The FluidSynth sequencer renders a generated MIDI file through SDL's disk driver.

#include "media/fluidsynth/fluidsynth_sequencer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
    const quint32 n = quint32(track.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return file + track;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int peakOf(const QByteArray &pcm16)
{
    int peak = 0;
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
        if (FluidSynthSequencer::defaultSoundFont().isEmpty())
            QSKIP("no General MIDI SoundFont installed");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        m_midi = m_dir.filePath(QStringLiteral("one note 音.mid"));
        QVERIFY(writeFile(m_midi, oneNoteMidi()));
    }

    void playsTheFileToItsEnd()
    {
        const QString out = m_dir.filePath(QStringLiteral("midi.raw"));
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
        QVERIFY(pcm.size() >= 44100 * 4 / 2); // at least the half second of the note
        QVERIFY(peakOf(pcm) > 200); // the note sounds (silence is 0)
        // Played again after the end, it starts from the beginning.
        QVERIFY(sequencer.open(m_midi));
        QVERIFY(sequencer.play());
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.size(), 2);
    }

    void stopEndsWithoutFinishing()
    {
        qputenv("SDL_DISKAUDIODELAY", "50");
        FluidSynthSequencer sequencer;
        QSignalSpy finished(&sequencer, &FluidSynthSequencer::finished);
        QVERIFY(sequencer.open(m_midi));
        QVERIFY(sequencer.play());
        sequencer.stop();
        qputenv("SDL_DISKAUDIODELAY", "0");
        QVERIFY(!finished.wait(300));
    }

    void refusals()
    {
        FluidSynthSequencer sequencer;
        QVERIFY(!sequencer.play());
        const QString notMidi = m_dir.filePath(QStringLiteral("not.mid"));
        QVERIFY(writeFile(notMidi, "RIFF....WAVE"));
        QVERIFY(!sequencer.open(notMidi));
        QVERIFY(!sequencer.open(m_dir.filePath(QStringLiteral("missing.mid"))));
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

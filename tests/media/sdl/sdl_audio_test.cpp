// The SDL audio-device layer against SDL's disk driver: capture is fed from a file of known PCM,
// playback is written to a file, both as fast as the driver runs (no real-time delay).

#include "media/sdl/sdl_audio_capture.h"
#include "media/sdl/sdl_audio_output.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using namespace lirra::media;

// Registers PcmFormat with Qt's meta-type system so the QTest data columns below can carry it by
// value.
Q_DECLARE_METATYPE(lirra::PcmFormat)

namespace {

// A recognisable pattern of whole frames: a sawtooth that never repeats within 1000 frames.
QByteArray patternPcm(const PcmFormat &format, int frames)
{
    QByteArray bytes;
    // Reserves the exact size, frames times bytes per frame, so the appends below never
    // reallocate.
    bytes.reserve(frames * format.blockAlignBytes());
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < format.channels; ++c) {
            // The channel offset of 1000 keeps channels apart within a frame; for example, frame 2
            // on channel 1 gives 2*7+1000 = 1014, written little-endian as 0xF6 then 0x03 for
            // 16-bit formats.
            const int value = (i * 7 + c * 1000) % 65536;
            if (format.bitsPerSample == 8) {
                // 8-bit samples are folded mod 251 so each value fits one byte.
                bytes.append(char(value % 251));
            } else {
                bytes.append(char(value & 0xff));
                bytes.append(char((value >> 8) & 0xff));
            }
        }
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Fails both when the file can't be opened and on a short write; the file is closed when QFile
    // leaves scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file yields an empty array, so the comparison that uses it fails instead of
    // the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SdlAudioTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test writes its raw files into this one directory, which lives as long as the test
        // object.
        QVERIFY(m_dir.isValid());
        // The driver is chosen through the environment before any device opens; a delay of 0 lets
        // the disk driver run without real-time pacing.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
    }

    // Shared table of four formats covering both sample widths, one and two channels and several
    // rates; both _data slots below reuse it.
    void formats_data()
    {
        QTest::addColumn<PcmFormat>("format");
        QTest::newRow("16-bit mono 11025") << PcmFormat{11025, 1, 16};
        QTest::newRow("8-bit stereo 22050") << PcmFormat{22050, 2, 8};
        QTest::newRow("16-bit stereo 44100") << PcmFormat{44100, 2, 16};
        QTest::newRow("8-bit mono 6000") << PcmFormat{6000, 1, 8};
    }

    void captureDeliversTheInputSampleForSample_data() { formats_data(); }
    void captureDeliversTheInputSampleForSample()
    {
        QFETCH(PcmFormat, format);
        // Half a second of frames: for 16-bit mono 11025 Hz, 5512 frames of 2 bytes, 11024 bytes.
        const QByteArray input = patternPcm(format, format.sampleRateHz / 2);
        const QString inPath = m_dir.filePath(QStringLiteral("in.raw"));
        QVERIFY(writeFile(inPath, input));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(inPath));

        SdlAudioCapture capture;
        QByteArray got;
        connect(&capture, &SdlAudioCapture::captured, this,
                [&](const QByteArray &chunk) { got += chunk; });
        QVERIFY2(capture.open(format), qPrintable(capture.error()));
        // Capture can run on past the input, so the wait is for at least the input's size, and
        // only the leading bytes are compared.
        QTRY_VERIFY_WITH_TIMEOUT(got.size() >= input.size(), 10000);
        capture.stop();
        QVERIFY(!capture.isOpen());
        // The byte count must match the sum of all emitted chunks, and the chunks together must
        // hold whole frames only.
        QCOMPARE(capture.capturedBytes(), qint64(got.size()));
        QCOMPARE(got.size() % format.blockAlignBytes(), 0);
        QCOMPARE(got.left(input.size()), input);
    }

    void outputPlaysEveryQueuedByteThenDrains_data() { formats_data(); }
    void outputPlaysEveryQueuedByteThenDrains()
    {
        QFETCH(PcmFormat, format);
        const QString outPath = m_dir.filePath(QStringLiteral("out.raw"));
        QFile::remove(outPath);
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outPath));
        const QByteArray sound = patternPcm(format, format.sampleRateHz / 3);

        SdlAudioOutput output;
        QSignalSpy drained(&output, &SdlAudioOutput::drained);
        QVERIFY2(output.open(format), qPrintable(output.error()));
        // The split point is rounded down to a whole frame: for 16-bit mono 11025 Hz, 3675 frames
        // give 7350 bytes, half is 3675, and 3675 / 2 * 2 = 3674.
        QVERIFY(output.queue(sound.left(sound.size() / 2 / format.blockAlignBytes()
                                         * format.blockAlignBytes())));
        QVERIFY(output.queue(sound.mid(sound.size() / 2 / format.blockAlignBytes()
                                       * format.blockAlignBytes())));
        QVERIFY(drained.wait(10000));
        QCOMPARE(output.playedBytes(), qint64(sound.size()));
        QCOMPARE(output.queuedBytes(), qint64(0));
        output.stop();
        // drained must have fired exactly once, and stop() must not emit it again.
        QCOMPARE(drained.size(), 1);
        // The device plays silence around the queued sound, which comes whole and in order.
        const qsizetype at = readFile(outPath).indexOf(sound);
        // indexOf requires the whole sound in one contiguous run; a frame-aligned offset shows
        // that no partial frame precedes it.
        QVERIFY(at >= 0);
        QCOMPARE(at % format.blockAlignBytes(), 0);
    }

    void stoppedOutputNeverDrains()
    {
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("o.raw"))));
        qputenv("SDL_DISKAUDIODELAY", "100"); // slow, so the queue is still full at stop()
        const PcmFormat format{8000, 1, 16};
        SdlAudioOutput output;
        QSignalSpy drained(&output, &SdlAudioOutput::drained);
        QVERIFY(output.open(format));
        QVERIFY(output.queue(patternPcm(format, 8000)));
        output.stop();
        // The zero delay is restored because environment settings persist for the rest of the
        // process.
        qputenv("SDL_DISKAUDIODELAY", "0");
        QVERIFY(!output.isOpen());
        // Queuing on a stopped output is refused.
        QVERIFY(!output.queue(QByteArray(2, '\0')));
        // No drained signal may arrive after stop(), although a full second of frames was queued.
        QVERIFY(!drained.wait(200));
    }

    void openFailuresAreReported()
    {
        // The input path names a file that is never written, so capture open must fail.
        qputenv("SDL_DISKAUDIOFILEIN",
                QFile::encodeName(m_dir.filePath(QStringLiteral("missing.raw"))));
        SdlAudioCapture capture;
        QVERIFY(!capture.open(PcmFormat{11025, 1, 16}));
        QVERIFY(!capture.isOpen());
        QVERIFY(!capture.error().isEmpty());

        SdlAudioOutput output;
        // Three channels is a format the test requires open to refuse.
        QVERIFY(!output.open(PcmFormat{11025, 3, 16}));
        QVERIFY(!output.error().isEmpty());
        // After a failed open the output accepts no data.
        QVERIFY(!output.queue(QByteArray(2, '\0')));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(SdlAudioTest)
#include "sdl_audio_test.moc"

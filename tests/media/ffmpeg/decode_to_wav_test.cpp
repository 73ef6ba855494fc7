/*
 * Generates MP3 tones with the test fixture and decodes each to WAV twice: once with a single
 * decoder and once with the halves option. Both runs must report no error and the same frame
 * count, and they must write byte-identical files. The data rows vary the sample rate, channel
 * count, constant or variable bit rate and length, and some rows spoil the source by zeroing bytes
 * or truncating it. A second test cancels a halves decode from its own progress callback and
 * checks the output folder afterwards.
 */
#include "media/ffmpeg/decode_to_wav.h"
#include "media/media_fixture.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace lirra;
using media::DecodeOptions;
using media::DecodeToWavResult;

namespace {

// Overwrites count bytes of the file at the given fraction of its length with zeros.
bool damage(const QString &path, double fraction, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The offset is truncated toward zero: for a 480000-byte file, fraction 0.2 and count 300,
    // bytes 96000 to 96299 become zero. The result is true only when the seek succeeds and all
    // count bytes are written; a file that cannot be opened read-write gives false.
    return file.seek(qint64(file.size() * fraction)) && file.write(QByteArray(count, '\0')) == count;
}

// Passed as the last argument of decodeToWav. A run with OneDecoder must report halves false, and
// a run with AlwaysHalves must report halves true on an unspoiled source when more than one ideal
// thread is available.
constexpr DecodeOptions AlwaysHalves{0};
constexpr DecodeOptions OneDecoder{-1};

} // namespace

// A long MP3 source is decoded in two halves at once; the WAV file is the very one a single
// decoder writes, whatever the frames look like.
class DecodeToWavTest : public QObject {
    Q_OBJECT
private slots:
    void halvesGiveTheSameSamples_data();
    void halvesGiveTheSameSamples();
    void cancellingHalvesLeavesNoFile();
};

void DecodeToWavTest::halvesGiveTheSameSamples_data()
{
    QTest::addColumn<int>("rateHz");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("vbrQuality");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("spoil"); // "", "damaged" (zeros in the first half) or "cut"
    // MPEG-1 frames of 1152 samples, MPEG-2 and 2.5 frames of 576; small frames make the bit
    // reservoir reach back over many of them.
    QTest::newRow("44.1 kHz stereo, 128 kbit/s") << 44100 << 2 << 128000 << -1 << 30 << "";
    // The row named variable rate pairs bitRate 0 with vbrQuality 4; every other row has a fixed
    // bit rate with vbrQuality -1.
    QTest::newRow("44.1 kHz stereo, variable rate") << 44100 << 2 << 0 << 4 << 30 << "";
    QTest::newRow("22.05 kHz mono, 32 kbit/s") << 22050 << 1 << 32000 << -1 << 30 << "";
    // At 8000 Hz and 60 s, the size check below needs the WAV to exceed 44 + 60 * 8000 / 2 =
    // 240044 bytes.
    QTest::newRow("8 kHz mono, 8 kbit/s") << 8000 << 1 << 8000 << -1 << 60 << "";
    QTest::newRow("damaged in the first half") << 44100 << 2 << 128000 << -1 << 30 << "damaged";
    QTest::newRow("cut off") << 44100 << 2 << 128000 << -1 << 30 << "cut";
}

void DecodeToWavTest::halvesGiveTheSameSamples()
{
    QFETCH(int, rateHz);
    QFETCH(int, channels);
    QFETCH(int, bitRate);
    QFETCH(int, vbrQuality);
    QFETCH(int, seconds);
    QFETCH(QString, spoil);
    QTemporaryDir dir;
    test::ToneSpec tone;
    tone.sampleRateHz = rateHz;
    tone.channels = channels;
    tone.bitRate = bitRate;
    tone.vbrQuality = vbrQuality;
    tone.durationMs = seconds * 1000;
    tone.noiseLevel = 0.3;
    QString source = dir.filePath(QStringLiteral("source.mp3"));
    QVERIFY(test::writeTone(source, tone));
    if (spoil == QLatin1String("damaged")) {
        // Both zeroed spans start before the midpoint, at 20% and 45% of the file, so the spoiled
        // frames lie in the first half.
        QVERIFY(damage(source, 0.2, 300));
        QVERIFY(damage(source, 0.45, 300));
    } else if (spoil == QLatin1String("cut")) {
        const QString cut = dir.filePath(QStringLiteral("cut.mp3"));
        // The truncated copy replaces source, so both decodes below read the cut file.
        QVERIFY(test::writeTruncatedCopy(source, cut));
        source = cut;
    }

    const QString one = dir.filePath(QStringLiteral("one.wav"));
    // This decode is the reference: an empty error string counts as success, and halves must stay
    // false.
    const DecodeToWavResult byOne = media::decodeToWav(source, one, {}, nullptr, OneDecoder);
    QCOMPARE(byOne.error, QString());
    QVERIFY(!byOne.halves);
    const QString halves = dir.filePath(QStringLiteral("halves.wav"));
    const DecodeToWavResult byHalves = media::decodeToWav(source, halves, {}, nullptr, AlwaysHalves);
    QCOMPARE(byHalves.error, QString());
    // On a spoiled source, or on a machine with one ideal thread, the halves flag is not checked;
    // the frame count and byte comparison still apply to every row.
    if (spoil.isEmpty() && QThread::idealThreadCount() > 1)
        QVERIFY2(byHalves.halves, "a long MP3 is decoded in halves on this machine");
    QCOMPARE(byHalves.frameCount, byOne.frameCount);
    const QByteArray expected = test::fileBytes(one);
    // Guards against two empty or near-empty files comparing equal: at 44100 Hz and 30 s the WAV
    // must exceed 44 + 661500 = 661544 bytes.
    QVERIFY(expected.size() > 44 + seconds * rateHz / 2);
    QVERIFY2(test::fileBytes(halves) == expected, "the halves write the samples one decoder writes");
}

void DecodeToWavTest::cancellingHalvesLeavesNoFile()
{
    QTemporaryDir dir;
    test::ToneSpec tone;
    tone.channels = 2;
    tone.durationMs = 60000;
    tone.noiseLevel = 0.3;
    const QString source = dir.filePath(QStringLiteral("source.mp3"));
    QVERIFY(test::writeTone(source, tone));
    const QString folder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/target.wav");
    QVERIFY(QFile(target).open(QIODevice::WriteOnly)); // an earlier target stays as it was

    media::CancelToken cancel;
    // The callback cancels through the same token that is passed as the cancel argument, once
    // progress reaches 0.3.
    const DecodeToWavResult result = media::decodeToWav(
        source, target,
        [&](double fraction) {
            if (fraction >= 0.3)
                cancel.cancel();
        },
        &cancel, AlwaysHalves);
    // A cancelled decode reports the error string "cancelled" rather than an empty error.
    QCOMPARE(result.error, QStringLiteral("cancelled"));
    // Hidden files are listed too, so any leftover file beside the target fails this comparison;
    // the size check then requires the target to be still empty.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.wav")});
    QCOMPARE(QFileInfo(target).size(), 0);
}

QTEST_GUILESS_MAIN(DecodeToWavTest)
#include "decode_to_wav_test.moc"

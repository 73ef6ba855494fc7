#include "core/media/wav_header.h"
#include "media/ffmpeg/ffmpeg_mp3_decoder.h"
#include "media/media_fixture.h"
#include "support/temp_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lirra;

namespace {

struct Decoded {
    bool done = false;
    QString error;
    QByteArray bytes; // the target, empty when absent
};

Decoded decode(const QString &source, const QString &target)
{
    media::FfmpegMp3Decoder decoder;
    QSignalSpy done(&decoder, &Mp3Decoder::mp3_done);
    QFile::remove(target);
    decoder.mp3_close();
    decoder.mp3_open(source, target);
    decoder.mp3_start();
    decoder.mp3_set_mode(1);
    Decoded result;
    result.done = done.wait(20000) && done.size() == 1;
    result.error = decoder.lastError();
    QFile file(target);
    if (file.open(QIODevice::ReadOnly))
        result.bytes = file.readAll();
    return result;
}

} // namespace

class FfmpegMp3DecoderTest : public QObject {
    Q_OBJECT
private slots:
    void decodesEveryFormat_data();
    void decodesEveryFormat();
    void badSourcesEndWithAnError_data();
    void badSourcesEndWithAnError();
    void truncatedMp3GivesTheSoundThatIsThere();
    void closeCancelsARunningJob();
    void progressRisesToOne();

private:
    test::TempEnv m_env;
};

void FfmpegMp3DecoderTest::decodesEveryFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rateHz");
    QTest::addColumn<bool>("withVideo");
    QTest::addColumn<QByteArray>("encoder"); // empty: the container's default
    // Containers without gapless information keep the encoder's delay and padding.
    QTest::addColumn<int>("frameTolerance");

    const QByteArray byDefault;
    QTest::newRow("wav mono") << "tone.wav" << 1 << 8000 << false << byDefault << 0;
    QTest::newRow("mp3 stereo, gapless") << "tone.mp3" << 2 << 44100 << false << byDefault << 0;
    QTest::newRow("mp3 mono 22050") << "tone22.mp3" << 1 << 22050 << false << byDefault << 0;
    QTest::newRow("aiff") << "tone.aiff" << 2 << 44100 << false << byDefault << 0;
    QTest::newRow("au") << "tone.au" << 1 << 11025 << false << byDefault << 0;
    QTest::newRow("mpeg with picture") << "clip.mpg" << 2 << 44100 << true << byDefault << 4096;
    QTest::newRow("avi with picture") << "clip.avi" << 2 << 44100 << true << byDefault << 4096;
    QTest::newRow("realmedia with picture") << "clip.rm" << 2 << 44100 << true << byDefault << 4096;
    // AC-3 frames hold 1536 samples, RealAudio 1.0 frames 160; each adds at most a frame or two.
    QTest::newRow("realmedia, AC-3 sound only") << "tone.rm" << 2 << 44100 << false << byDefault << 2 * 1536;
    QTest::newRow("realmedia, RealAudio 1.0") << "tone144.rm" << 1 << 8000 << false << QByteArray("real_144")
                                             << 2 * 160;
}

void FfmpegMp3DecoderTest::decodesEveryFormat()
{
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(int, rateHz);
    QFETCH(bool, withVideo);
    QFETCH(QByteArray, encoder);
    QFETCH(int, frameTolerance);

    test::ToneSpec tone;
    tone.channels = channels;
    tone.sampleRateHz = rateHz;
    tone.durationMs = 1500;
    tone.withVideo = withVideo;
    tone.audioEncoder = encoder.isEmpty() ? nullptr : encoder.constData();
    const QString source = m_env.file(name);
    QVERIFY(test::writeTone(source, tone));

    const Decoded result = decode(source, m_env.file(QStringLiteral("out.wav")));
    QVERIFY(result.done);
    QCOMPARE(result.error, QString());
    const auto header = WavHeader::parse(result.bytes);
    QVERIFY(header);
    QCOMPARE(header->format, (PcmFormat{rateHz, channels, 16}));
    QCOMPARE(qsizetype(header->dataBytes), result.bytes.size() - 44);
    const qint64 frames = header->dataBytes / (2 * channels);
    const qint64 expected = qint64(rateHz) * tone.durationMs / 1000;
    QVERIFY2(qAbs(frames - expected) <= frameTolerance,
             qPrintable(QStringLiteral("%1 frames, %2 expected").arg(frames).arg(expected)));

    // The sound is the tone: its level over the middle half of the first channel (any delay the
    // codec adds does not matter there) and, where no delay is added, the very samples.
    const auto *samples = reinterpret_cast<const qint16 *>(result.bytes.constData() + 44);
    double sumOfSquares = 0;
    for (qint64 i = frames / 4; i < frames * 3 / 4; ++i)
        sumOfSquares += std::pow(samples[i * channels] / 32767.0, 2);
    const double rms = std::sqrt(sumOfSquares / double(frames / 2));
    QVERIFY2(qAbs(rms - 0.5 / M_SQRT2) < 0.05, qPrintable(QStringLiteral("level %1").arg(rms)));
    if (frameTolerance == 0) {
        const qint64 i = expected / 2;
        const double error = qAbs(samples[i * channels] / 32767.0 - test::toneValue(tone, i));
        QVERIFY2(error < 0.05, qPrintable(QString::number(error)));
    }
}

void FfmpegMp3DecoderTest::badSourcesEndWithAnError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: the file does not exist

    QTest::newRow("missing file") << "missing.mp3" << QByteArray();
    QTest::newRow("zero-length file") << "empty.mp3" << QByteArray("");
    QTest::newRow("text renamed .mp3") << "text.mp3"
                                       << QByteArray("This is not sound at all.\nJust a few lines.\n").repeated(40);
    QTest::newRow("address that does not resolve") << "http://host.invalid/lesson.mp3" << QByteArray();
    QTest::newRow("empty source") << "" << QByteArray();
}

void FfmpegMp3DecoderTest::badSourcesEndWithAnError()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QString source = name;
    if (!name.isEmpty() && !name.contains(QLatin1String("://"))) {
        source = m_env.file(name);
        if (!content.isNull()) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    const QString target = m_env.file(QStringLiteral("bad.wav"));
    QElapsedTimer started;
    started.start();
    const Decoded result = decode(source, target);
    QVERIFY(result.done);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!QFile::exists(target));
}

void FfmpegMp3DecoderTest::truncatedMp3GivesTheSoundThatIsThere()
{
    test::ToneSpec tone;
    tone.durationMs = 2000;
    const QString whole = m_env.file(QStringLiteral("whole.mp3"));
    QVERIFY(test::writeTone(whole, tone));
    const QString cut = m_env.file(QStringLiteral("cut.mp3"));
    QVERIFY(test::writeTruncatedCopy(whole, cut));

    const Decoded result = decode(cut, m_env.file(QStringLiteral("cut.wav")));
    QVERIFY(result.done);
    QCOMPARE(result.error, QString());
    const auto header = WavHeader::parse(result.bytes);
    QVERIFY(header);
    QCOMPARE(qsizetype(header->dataBytes), result.bytes.size() - 44);
    const qint64 frames = header->dataBytes / 2;
    QVERIFY(frames > 44100 / 2 && frames < 2 * 44100);
}

void FfmpegMp3DecoderTest::closeCancelsARunningJob()
{
    test::ToneSpec tone;
    tone.durationMs = 120000;
    tone.sampleRateHz = 8000;
    const QString source = m_env.file(QStringLiteral("long.mp3"));
    QVERIFY(test::writeTone(source, tone));
    const QString folder = m_env.file(QStringLiteral("cancel"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/t.wav");

    {
        media::FfmpegMp3Decoder decoder;
        QSignalSpy done(&decoder, &Mp3Decoder::mp3_done);
        QSignalSpy progress(&decoder, &Mp3Decoder::mp3_progress);
        decoder.mp3_open(source, target);
        decoder.mp3_start();
        QVERIFY(progress.wait(10000)); // the job is running
        QElapsedTimer timer;
        timer.start();
        decoder.mp3_close();
        QVERIFY(timer.elapsed() < 50);
        QVERIFY(!decoder.isRunning());

        // A new job on the same target after the cancelled one completes normally.
        const QString shortSource = m_env.file(QStringLiteral("short.wav"));
        tone.durationMs = 200;
        QVERIFY(test::writeTone(shortSource, tone));
        decoder.mp3_open(shortSource, target);
        decoder.mp3_start();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(decoder.lastError(), QString());
    }
    // The cancelled job left neither its target nor a temporary file behind.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 44 + 2 * 1600);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("t.wav")});
}

void FfmpegMp3DecoderTest::progressRisesToOne()
{
    test::ToneSpec tone;
    tone.durationMs = 3000;
    const QString source = m_env.file(QStringLiteral("p.mp3"));
    QVERIFY(test::writeTone(source, tone));
    media::FfmpegMp3Decoder decoder;
    QSignalSpy done(&decoder, &Mp3Decoder::mp3_done);
    QSignalSpy progress(&decoder, &Mp3Decoder::mp3_progress);
    decoder.mp3_open(source, m_env.file(QStringLiteral("p.wav")));
    decoder.mp3_start();
    QVERIFY(done.wait(10000));
    QVERIFY(progress.size() >= 2);
    double last = 0;
    for (const auto &args : progress) {
        QVERIFY(args.at(0).toDouble() >= last);
        last = args.at(0).toDouble();
    }
    QCOMPARE(last, 1.0);
}

QTEST_GUILESS_MAIN(FfmpegMp3DecoderTest)
#include "ffmpeg_mp3_decoder_test.moc"

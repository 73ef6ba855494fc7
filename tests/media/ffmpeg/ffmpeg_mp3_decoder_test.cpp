#include "core/media/media_file_types.h"
#include "core/media/wav_header.h"
#include "media/ffmpeg/decode_to_wav.h"
#include "media/ffmpeg/ffmpeg_mp3_decoder.h"
#include "media/media_fixture.h"
#include "support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>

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

// Holds every job of a decoder on its own thread before it decodes, until release(): a hold that
// cancelling cannot end, as a job's final wait for the disk is. Should nobody release it, it lets
// the jobs go by itself after a generous limit, so that a call that waits for a held job fails
// instead of hanging.
class JobGate {
public:
    media::DecodeJob::DecodeFunction decode()
    {
        return [this](const QString &source, const QString &target, const std::function<void(double)> &progress,
                      media::CancelToken *cancel) {
            {
                std::unique_lock lock(m_mutex);
                ++m_held;
                m_changed.notify_all();
                if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_released; })) {
                    m_wentByItself = true;
                    m_released = true;
                }
            }
            const media::DecodeToWavResult result = media::decodeToWav(source, target, progress, cancel);
            std::lock_guard lock(m_mutex);
            m_errors << result.error;
            m_changed.notify_all();
            return result;
        };
    }
    // Whether a job has come to the gate within the limit.
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_held > 0; });
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool wentByItself()
    {
        std::lock_guard lock(m_mutex);
        return m_wentByItself;
    }
    // The error of the first job that went through, once it has decoded; "timeout" when it has not.
    QString firstResult()
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_errors.isEmpty(); }))
            return QStringLiteral("timeout");
        return m_errors.first();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    bool m_released = false;
    bool m_wentByItself = false;
    QStringList m_errors;
};

} // namespace

class FfmpegMp3DecoderTest : public QObject {
    Q_OBJECT
private slots:
    void decodesEveryFormat_data();
    void decodesEveryFormat();
    void decodesEveryListedMediaType_data();
    void decodesEveryListedMediaType();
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

// The program's one list of media types holds what the libraries here read: every type they can
// also write is written and decoded (the others are read-only formats, such as .rmvb or .amr).
void FfmpegMp3DecoderTest::decodesEveryListedMediaType_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("withVideo");
    for (const QString &suffix : audioFileSuffixes())
        QTest::newRow(qPrintable(suffix)) << suffix << false;
    for (const QString &suffix : videoFileSuffixes())
        QTest::newRow(qPrintable(suffix)) << suffix << true;
}

void FfmpegMp3DecoderTest::decodesEveryListedMediaType()
{
    QFETCH(QString, suffix);
    QFETCH(bool, withVideo);
    test::ToneSpec tone;
    tone.channels = 2;
    tone.sampleRateHz = 48000;
    tone.durationMs = 1000;
    tone.withVideo = withVideo;
    const QString source = m_env.file(QStringLiteral("listed.") + suffix);
    QFile::remove(source);
    if (!test::writeTone(source, tone))
        QSKIP("the libraries here write no such file; reading one is left to them");
    const Decoded result = decode(source, m_env.file(QStringLiteral("decoded-listed.wav")));
    QVERIFY(result.done);
    QCOMPARE(result.error, QString());
    const auto header = WavHeader::parse(result.bytes);
    QVERIFY(header);
    const double seconds = double(header->dataBytes) / header->format.channels / 2 / header->format.sampleRateHz;
    QVERIFY2(seconds > 0.8 && seconds < 1.3, qPrintable(QString::number(seconds)));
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
    tone.durationMs = 2000;
    tone.sampleRateHz = 8000;
    const QString source = m_env.file(QStringLiteral("long.mp3"));
    QVERIFY(test::writeTone(source, tone));
    const QString folder = m_env.file(QStringLiteral("cancel"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/t.wav");
    const auto filesIn = [](const QString &dir) {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };

    JobGate gate;
    {
        media::FfmpegMp3Decoder decoder(gate.decode());
        QSignalSpy done(&decoder, &Mp3Decoder::mp3_done);
        decoder.mp3_open(source, target);
        decoder.mp3_start();
        QVERIFY(decoder.isRunning());
        QVERIFY(gate.waitUntilHeld());
        decoder.mp3_close();
        // The job is still held: close returned without waiting for it.
        QVERIFY(!gate.wentByItself());
        QVERIFY(!decoder.isRunning());
        QCOMPARE(filesIn(folder), QStringList());

        // Let go, the job sees that it was cancelled and leaves nothing behind.
        gate.release();
        QCOMPARE(gate.firstResult(), QStringLiteral("cancelled"));
        QCOMPARE(filesIn(folder), QStringList());

        // A new job on the same target completes normally; the cancelled one reports nothing.
        const QString shortSource = m_env.file(QStringLiteral("short.wav"));
        tone.durationMs = 200;
        QVERIFY(test::writeTone(shortSource, tone));
        decoder.mp3_open(shortSource, target);
        decoder.mp3_start();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(decoder.lastError(), QString());
    }
    // The decoder is gone and every job with it: only the second job's target is there.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 44 + 2 * 1600);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("t.wav")});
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

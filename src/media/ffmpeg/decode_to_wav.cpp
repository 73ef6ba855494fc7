#include "media/ffmpeg/decode_to_wav.h"

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "media/ffmpeg/background_file_writer.h"
#include "media/ffmpeg/av_error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <memory>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace lirra::media {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext *c) const { swr_free(&c); }
};
struct PacketFreer {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};

int interruptCallback(void *opaque)
{
    return static_cast<CancelToken *>(opaque)->isCancelled() ? 1 : 0;
}

// The largest data chunk a WAV file can describe.
constexpr qint64 MaxDataBytes = 0xffffffffLL - 36;

// Samples are converted straight into chunks of this size, and each full chunk is written by a
// thread of its own while the next is decoded: a few hundred writes for an hour of sound, and the
// decoding never waits for the disk.
constexpr qsizetype WriteChunkBytes = 1 << 20;

class Decoder {
public:
    Decoder(const std::function<void(double)> &progress, CancelToken *cancel)
        : m_progress(progress), m_cancel(cancel)
    {
    }

    DecodeToWavResult run(const QString &sourcePath, const QString &targetPath);

private:
    QString open(const QString &sourcePath);
    // Converts inputFrames frames (nullptr, 0: what the converter still holds) into the chunk,
    // handing the chunk to the writer first when they would not fit.
    QString writeFrames(const uint8_t *const *input, int inputFrames);
    // Hands the chunk's bytes to the writer and takes an empty chunk.
    QString flush();
    void reportProgress(const AVPacket *packet);
    bool cancelled() const { return m_cancel && m_cancel->isCancelled(); }

    std::function<void(double)> m_progress;
    CancelToken *m_cancel;
    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecFreer> m_codec;
    std::unique_ptr<SwrContext, SwrFreer> m_swr;
    int m_streamIndex = -1;
    int m_channels = 0;
    int m_rateHz = 0;
    std::unique_ptr<BackgroundFileWriter> m_writer; // writes the samples after the header
    BackgroundFileWriter::Chunk m_chunk; // being filled
    qint64 m_dataBytes = 0; // sample bytes converted so far, written or in the chunk
    int m_lastPercent = -1;
    qint64 m_sizeBytes = 0;
};

QString Decoder::open(const QString &sourcePath)
{
    AVFormatContext *format = avformat_alloc_context();
    if (!format)
        return QStringLiteral("out of memory");
    if (m_cancel) {
        format->interrupt_callback.callback = interruptCallback;
        format->interrupt_callback.opaque = m_cancel;
    }
    AVDictionary *options = nullptr;
    // Network sources give up instead of waiting for ever (microseconds).
    av_dict_set(&options, "rw_timeout", "15000000", 0);
    const QByteArray path = sourcePath.toUtf8();
    int rc = avformat_open_input(&format, path.constData(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0)
        return QStringLiteral("cannot open %1: not a sound or video file that can be read (%2)")
            .arg(sourcePath, avErrorText(rc));
    m_format.reset(format);
    if ((rc = avformat_find_stream_info(format, nullptr)) < 0)
        return QStringLiteral("cannot read %1: %2").arg(sourcePath, avErrorText(rc));
    const AVCodec *codec = nullptr;
    m_streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_streamIndex < 0 || !codec)
        return QStringLiteral("%1 holds no sound that can be decoded").arg(sourcePath);
    const AVStream *stream = format->streams[m_streamIndex];
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec)
        return QStringLiteral("out of memory");
    if ((rc = avcodec_parameters_to_context(m_codec.get(), stream->codecpar)) < 0
        || (rc = avcodec_open2(m_codec.get(), codec, nullptr)) < 0)
        return QStringLiteral("cannot decode %1: %2").arg(sourcePath, avErrorText(rc));
    if (m_codec->sample_rate <= 0 || m_codec->sample_rate > 384000 || m_codec->ch_layout.nb_channels <= 0)
        return QStringLiteral("%1 has no valid sound format").arg(sourcePath);

    AVChannelLayout inLayout{};
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, m_codec->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &m_codec->ch_layout);
    m_channels = inLayout.nb_channels == 1 ? 1 : 2;
    m_rateHz = m_codec->sample_rate;
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_channels);
    SwrContext *swr = nullptr;
    rc = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, m_rateHz, &inLayout,
                             m_codec->sample_fmt, m_rateHz, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (rc < 0 || (rc = swr_init(swr)) < 0) {
        swr_free(&swr);
        return QStringLiteral("cannot convert the sound of %1: %2").arg(sourcePath, avErrorText(rc));
    }
    m_swr.reset(swr);
    m_sizeBytes = format->pb ? avio_size(format->pb) : 0;
    return {};
}

QString Decoder::flush()
{
    if (m_chunk.usedBytes == 0)
        return {};
    if (const QString error = m_writer->write(std::move(m_chunk)); !error.isEmpty())
        return QStringLiteral("cannot write the WAV file: %1").arg(error);
    m_chunk = m_writer->takeChunk();
    return {};
}

QString Decoder::writeFrames(const uint8_t *const *input, int inputFrames)
{
    const int capacity = swr_get_out_samples(m_swr.get(), inputFrames);
    if (capacity <= 0)
        return {};
    const int blockBytes = m_channels * 2;
    const qsizetype capacityBytes = qsizetype(capacity) * blockBytes;
    if (m_chunk.usedBytes + capacityBytes > m_chunk.bytes.size())
        if (QString error = flush(); !error.isEmpty())
            return error;
    if (m_chunk.bytes.size() < capacityBytes) // one frame larger than a chunk: this chunk grows
        m_chunk.bytes.resize(capacityBytes);
    uint8_t *out = reinterpret_cast<uint8_t *>(m_chunk.bytes.data()) + m_chunk.usedBytes;
    const int frames = swr_convert(m_swr.get(), &out, capacity, const_cast<const uint8_t **>(input), inputFrames);
    if (frames < 0)
        return QStringLiteral("sound conversion failed: %1").arg(avErrorText(frames));
    const qint64 bytes = qint64(frames) * blockBytes;
    if (m_dataBytes + bytes > MaxDataBytes)
        return QStringLiteral("the sound is too long for a WAV file");
    m_chunk.usedBytes += bytes;
    m_dataBytes += bytes;
    return {};
}

void Decoder::reportProgress(const AVPacket *packet)
{
    if (!m_progress)
        return;
    double fraction = -1;
    const AVStream *stream = m_format->streams[m_streamIndex];
    if (packet->pts != AV_NOPTS_VALUE && stream->duration > 0)
        fraction = double(packet->pts - (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time))
                   / double(stream->duration);
    else if (packet->pos >= 0 && m_sizeBytes > 0)
        fraction = double(packet->pos) / double(m_sizeBytes);
    if (fraction < 0)
        return;
    const int percent = int(qBound(0.0, fraction, 1.0) * 100);
    if (percent > m_lastPercent) {
        m_lastPercent = percent;
        m_progress(percent / 100.0);
    }
}

DecodeToWavResult Decoder::run(const QString &sourcePath, const QString &targetPath)
{
    DecodeToWavResult result;
    auto fail = [&](const QString &error) {
        result.error = error;
        return result;
    };
    // Checked before anything is read: a FIFO source would block, and a target that is the
    // source (under any name) or is not a regular file must never be replaced.
    if (const QFileInfo source(sourcePath); source.exists() && !source.isFile())
        return fail(QStringLiteral("cannot open %1: not a regular file").arg(sourcePath));
    if (const QString problem = saveTargetProblem(targetPath); !problem.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, problem));
    if (isSameFile(sourcePath, targetPath))
        return fail(QStringLiteral("cannot write %1: it is the source file itself").arg(targetPath));
    if (QString error = open(sourcePath); !error.isEmpty())
        return fail(cancelled() ? QStringLiteral("cancelled") : error);

    QSaveFile out(targetPath);
    out.setDirectWriteFallback(false);
    // Unbuffered: the samples are gathered in chunks, a second copy would only cost time.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    WavHeader header;
    header.format = PcmFormat{m_rateHz, m_channels, 16};
    if (out.write(header.toBytes()) != WavHeader::SizeBytes)
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    m_writer = std::make_unique<BackgroundFileWriter>(out.handle(), WavHeader::SizeBytes, WriteChunkBytes);
    // Declared after out: the writer stops before the file is closed, on every way out of here.
    const auto stopWriter = qScopeGuard([this] { m_writer.reset(); });
    m_chunk = m_writer->takeChunk();

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame)
        return fail(QStringLiteral("out of memory"));

    bool draining = false;
    bool decodedAny = false;
    while (true) {
        if (cancelled())
            return fail(QStringLiteral("cancelled"));
        if (!draining) {
            const int rc = av_read_frame(m_format.get(), packet.get());
            if (rc < 0) {
                if (cancelled())
                    return fail(QStringLiteral("cancelled"));
                // End of file, or a read error: what was read so far is the sound.
                draining = true;
                avcodec_send_packet(m_codec.get(), nullptr);
            } else {
                if (packet->stream_index == m_streamIndex) {
                    reportProgress(packet.get());
                    // A damaged packet is skipped, as players do.
                    avcodec_send_packet(m_codec.get(), packet.get());
                }
                av_packet_unref(packet.get());
            }
        }
        while (true) {
            const int rc = avcodec_receive_frame(m_codec.get(), frame.get());
            if (rc == AVERROR(EAGAIN))
                break;
            if (rc == AVERROR_EOF)
                goto flushed;
            if (rc < 0)
                break; // a frame that cannot be decoded is skipped
            decodedAny = true;
            const bool sameShape = frame->sample_rate == m_rateHz
                                   && frame->ch_layout.nb_channels == m_codec->ch_layout.nb_channels
                                   && frame->format == m_codec->sample_fmt;
            QString error;
            if (sameShape)
                error = writeFrames(frame->extended_data, frame->nb_samples);
            av_frame_unref(frame.get());
            if (!error.isEmpty())
                return fail(error);
        }
        if (draining && cancelled())
            return fail(QStringLiteral("cancelled"));
    }
flushed:
    if (QString error = writeFrames(nullptr, 0); !error.isEmpty())
        return fail(error);
    if (QString error = flush(); !error.isEmpty())
        return fail(error);
    if (QString error = m_writer->finish(); !error.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, error));
    if (!decodedAny)
        return fail(QStringLiteral("%1 holds no sound that can be decoded").arg(sourcePath));

    header.dataBytes = quint32(m_dataBytes);
    if (!out.seek(0) || out.write(header.toBytes()) != WavHeader::SizeBytes)
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    QElapsedTimer committing;
    committing.start();
#ifdef Q_OS_LINUX
    // The long wait for the disk happens here, outside the cancel lock, so that cancelling never
    // waits for it; commit() then finds little left to sync and only renames.
    ::fdatasync(out.handle());
    if (cancelled())
        return fail(QStringLiteral("cancelled"));
#endif
    const bool committed = m_cancel ? m_cancel->commitUnlessCancelled([&] { return out.commit(); })
                                    : out.commit();
    result.commitMs = committing.elapsed();
    if (!committed)
        return fail(cancelled() ? QStringLiteral("cancelled")
                                : QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    if (m_progress && m_lastPercent < 100)
        m_progress(1.0);
    result.frameCount = m_dataBytes / (m_channels * 2);
    result.channels = m_channels;
    result.sampleRateHz = m_rateHz;
    return result;
}

} // namespace

void silenceFfmpegLog()
{
    av_log_set_level(AV_LOG_QUIET);
}

DecodeToWavResult decodeToWav(const QString &sourcePath, const QString &targetPath,
                              const std::function<void(double)> &progress, CancelToken *cancel)
{
    Decoder decoder(progress, cancel);
    return decoder.run(sourcePath, targetPath);
}

} // namespace lirra::media

#include "media/ffmpeg/decode_to_wav.h"

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "media/ffmpeg/av_error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

// Samples are converted straight into one buffer of this size and written with one call when it
// is full: a few hundred writes for an hour of sound instead of one per decoded frame.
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
    // Converts inputFrames frames (nullptr, 0: what the converter still holds) into the buffer,
    // writing the buffer out first when they would not fit.
    QString writeFrames(const uint8_t *const *input, int inputFrames);
    // Writes the buffered bytes to the temporary file and, on Linux, starts putting them on disk.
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
    QSaveFile *m_out = nullptr;
    QByteArray m_buffer; // WriteChunkBytes or more, or one frame's samples when larger
    qsizetype m_bufferedBytes = 0;
    qint64 m_fileBytes = 0; // written to m_out so far
    qint64 m_dataBytes = 0; // sample bytes converted so far, written or buffered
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
    if (m_bufferedBytes == 0)
        return {};
    if (m_out->write(m_buffer.constData(), m_bufferedBytes) != m_bufferedBytes)
        return QStringLiteral("cannot write the WAV file: %1").arg(m_out->errorString());
#ifdef Q_OS_LINUX
    // Starts writing this chunk to disk now, while the next is decoded, so the sync before the
    // rename only waits for the last few chunks. Does not wait; failure only costs that overlap.
    sync_file_range(m_out->handle(), m_fileBytes, m_bufferedBytes, SYNC_FILE_RANGE_WRITE);
#endif
    m_fileBytes += m_bufferedBytes;
    m_bufferedBytes = 0;
    return {};
}

QString Decoder::writeFrames(const uint8_t *const *input, int inputFrames)
{
    const int capacity = swr_get_out_samples(m_swr.get(), inputFrames);
    if (capacity <= 0)
        return {};
    const int blockBytes = m_channels * 2;
    const qsizetype capacityBytes = qsizetype(capacity) * blockBytes;
    if (m_bufferedBytes + capacityBytes > m_buffer.size())
        if (QString error = flush(); !error.isEmpty())
            return error;
    if (m_buffer.size() < capacityBytes)
        m_buffer.resize(qMax(WriteChunkBytes, capacityBytes));
    uint8_t *out = reinterpret_cast<uint8_t *>(m_buffer.data()) + m_bufferedBytes;
    const int frames = swr_convert(m_swr.get(), &out, capacity, const_cast<const uint8_t **>(input), inputFrames);
    if (frames < 0)
        return QStringLiteral("sound conversion failed: %1").arg(avErrorText(frames));
    const qint64 bytes = qint64(frames) * blockBytes;
    if (m_dataBytes + bytes > MaxDataBytes)
        return QStringLiteral("the sound is too long for a WAV file");
    m_bufferedBytes += bytes;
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
    // Unbuffered: the samples are gathered in m_buffer, a second copy would only cost time.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    m_out = &out;
    WavHeader header;
    header.format = PcmFormat{m_rateHz, m_channels, 16};
    if (out.write(header.toBytes()) != WavHeader::SizeBytes)
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    m_fileBytes = WavHeader::SizeBytes;
    m_buffer.resize(WriteChunkBytes);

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

#include "media/ffmpeg/decode_to_wav.h"

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "media/ffmpeg/av_error.h"
#include "media/ffmpeg/background_file_writer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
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
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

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

// The second half's decoder is first fed the packets just before its first one and their sound
// is dropped: at least this many packets (the filter banks remember one frame) and bytes (a
// frame's data may begin up to 511 bytes back), so that from its first packet on it gives the
// very samples one decoder running from the start gives.
constexpr int WarmUpMinPackets = 4;
constexpr int WarmUpMinBytes = 2048;
constexpr int WarmUpMaxPackets = 64;

// Sample frames one MPEG audio packet decodes to, read from its frame header; 0 when the packet
// does not start with one.
int mpegAudioFrameSamples(const AVPacket *packet)
{
    if (packet->size < 4)
        return 0;
    const quint32 header = AV_RB32(packet->data);
    if ((header & 0xffe00000u) != 0xffe00000u)
        return 0;
    const int version = (header >> 19) & 3; // 0: 2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = (header >> 17) & 3; // 1: III, 2: II, 3: I, 0: reserved
    if (version == 1 || layer == 0)
        return 0;
    if (layer == 3)
        return 384;
    if (layer == 2)
        return 1152;
    return version == 3 ? 1152 : 576;
}

// An opened source and its sound stream.
struct Source {
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    int streamIndex = -1;
    const AVCodec *codec = nullptr;

    const AVStream *stream() const { return format->streams[streamIndex]; }
};

QString openSource(const QString &sourcePath, CancelToken *cancel, Source *source)
{
    AVFormatContext *format = avformat_alloc_context();
    if (!format)
        return QStringLiteral("out of memory");
    if (cancel) {
        format->interrupt_callback.callback = interruptCallback;
        format->interrupt_callback.opaque = cancel;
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
    source->format.reset(format);
    if ((rc = avformat_find_stream_info(format, nullptr)) < 0)
        return QStringLiteral("cannot read %1: %2").arg(sourcePath, avErrorText(rc));
    source->streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &source->codec, 0);
    if (source->streamIndex < 0 || !source->codec)
        return QStringLiteral("%1 holds no sound that can be decoded").arg(sourcePath);
    return {};
}

// Decodes packets of one stream and writes their samples, converted to 16 bits, to one part of
// the target from a given offset on.
class SegmentDecoder {
public:
    explicit SegmentDecoder(CancelToken *cancel) : m_cancel(cancel) {}

    QString open(const Source &source, const QString &sourcePath);
    int channels() const { return m_channels; }
    int rateHz() const { return m_rateHz; }
    // The samples go to fd from offsetBytes on. The writer stops when this decoder is destroyed
    // or finish() returns.
    void startWriting(int fd, qint64 offsetBytes);
    // keep false: the packet is decoded and its sound dropped.
    QString decode(const AVPacket *packet, bool keep);
    // Ends the stream: what the decoder and the converter still hold is written, and the writer
    // has written everything when this returns.
    QString finish();
    void stopWriting() { m_writer.reset(); }
    qint64 dataBytes() const { return m_dataBytes; }
    bool decodedAny() const { return m_decodedAny; }

private:
    QString receive(bool keep);
    // Converts inputFrames frames (nullptr, 0: what the converter still holds) into the chunk,
    // handing the chunk to the writer first when they would not fit.
    QString writeFrames(const uint8_t *const *input, int inputFrames);
    // Hands the chunk's bytes to the writer and takes an empty chunk.
    QString flush();

    CancelToken *m_cancel;
    std::unique_ptr<AVCodecContext, CodecFreer> m_codec;
    std::unique_ptr<SwrContext, SwrFreer> m_swr;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    int m_channels = 0;
    int m_rateHz = 0;
    std::unique_ptr<BackgroundFileWriter> m_writer;
    BackgroundFileWriter::Chunk m_chunk; // being filled
    qint64 m_dataBytes = 0; // sample bytes converted so far, written or in the chunk
    bool m_decodedAny = false;
};

QString SegmentDecoder::open(const Source &source, const QString &sourcePath)
{
    m_frame.reset(av_frame_alloc());
    m_codec.reset(avcodec_alloc_context3(source.codec));
    if (!m_codec || !m_frame)
        return QStringLiteral("out of memory");
    int rc = 0;
    if ((rc = avcodec_parameters_to_context(m_codec.get(), source.stream()->codecpar)) < 0
        || (rc = avcodec_open2(m_codec.get(), source.codec, nullptr)) < 0)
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
    return {};
}

void SegmentDecoder::startWriting(int fd, qint64 offsetBytes)
{
    m_writer = std::make_unique<BackgroundFileWriter>(fd, offsetBytes, WriteChunkBytes);
    m_chunk = m_writer->takeChunk();
}

QString SegmentDecoder::decode(const AVPacket *packet, bool keep)
{
    // A damaged packet is skipped, as players do.
    avcodec_send_packet(m_codec.get(), packet);
    return receive(keep);
}

QString SegmentDecoder::receive(bool keep)
{
    while (true) {
        const int rc = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return {};
        if (rc < 0)
            return {}; // a frame that cannot be decoded is skipped
        const bool sameShape = m_frame->sample_rate == m_rateHz
                               && m_frame->ch_layout.nb_channels == m_codec->ch_layout.nb_channels
                               && m_frame->format == m_codec->sample_fmt;
        QString error;
        if (keep) {
            m_decodedAny = true;
            if (sameShape)
                error = writeFrames(m_frame->extended_data, m_frame->nb_samples);
        }
        av_frame_unref(m_frame.get());
        if (!error.isEmpty())
            return error;
    }
}

QString SegmentDecoder::finish()
{
    avcodec_send_packet(m_codec.get(), nullptr);
    if (QString error = receive(true); !error.isEmpty())
        return error;
    if (QString error = writeFrames(nullptr, 0); !error.isEmpty())
        return error;
    if (QString error = flush(); !error.isEmpty())
        return error;
    if (QString error = m_writer->finish(); !error.isEmpty())
        return QStringLiteral("cannot write the WAV file: %1").arg(error);
    return {};
}

QString SegmentDecoder::flush()
{
    if (m_chunk.usedBytes == 0)
        return {};
    if (const QString error = m_writer->write(std::move(m_chunk)); !error.isEmpty())
        return QStringLiteral("cannot write the WAV file: %1").arg(error);
    m_chunk = m_writer->takeChunk();
    return {};
}

QString SegmentDecoder::writeFrames(const uint8_t *const *input, int inputFrames)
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

// Where the second half of an MP3 source starts, found by reading (not decoding) the packets
// before it, and what its decoder needs first.
struct SecondHalf {
    Source source; // positioned after firstPacket
    std::deque<PacketPtr> warmUp; // decoded and dropped before firstPacket
    PacketPtr firstPacket;
    qint64 firstPacketPos = -1; // the first half ends before the packet at this byte
    qint64 firstHalfFrames = 0; // what the packets before firstPacket decode to
};

// Everything the decoding of one source needs; run() decodes it once, in two halves at once when
// allowed and worth it.
class Job {
public:
    Job(const std::function<void(double)> &progress, CancelToken *cancel, const DecodeOptions &options)
        : m_progress(progress), m_cancel(cancel), m_options(options)
    {
    }

    DecodeToWavResult run(const QString &sourcePath, const QString &targetPath, bool allowHalves);
    // After run(): the halves did not meet where the reading said they would (a damaged frame in
    // the first half): the source must be decoded again from the start by one decoder.
    bool halvesDisagreed() const { return m_halvesDisagreed; }

private:
    bool worthHalves(const Source &first) const;
    // Opens the source a second time and reads it up to its middle. False when the halves cannot
    // be found (the job then decodes with one decoder).
    bool findSecondHalf(const QString &sourcePath, SecondHalf *half);
    void reportProgress(double fraction);
    bool cancelled() const { return m_cancel && m_cancel->isCancelled(); }

    std::function<void(double)> m_progress;
    CancelToken *m_cancel;
    DecodeOptions m_options;
    qint64 m_sizeBytes = 0;
    int m_lastPercent = -1;
    bool m_halvesDisagreed = false;
};

bool Job::worthHalves(const Source &first) const
{
    // An MP3 file, not MP3 sound inside another container, whose packets need not be whole frames.
    return first.stream()->codecpar->codec_id == AV_CODEC_ID_MP3 && std::strcmp(first.format->iformat->name, "mp3") == 0
           && m_options.minHalvesSourceBytes >= 0 && m_sizeBytes >= m_options.minHalvesSourceBytes
           && QThread::idealThreadCount() > 1;
}

bool Job::findSecondHalf(const QString &sourcePath, SecondHalf *half)
{
    if (!openSource(sourcePath, m_cancel, &half->source).isEmpty())
        return false;
    const qint64 middle = m_sizeBytes / 2;
    qint64 skippedFrames = 0; // dropped by the decoder at the very start (encoder delay)
    bool first = true;
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return false;
    while (av_read_frame(half->source.format.get(), packet.get()) >= 0) {
        if (packet->stream_index != half->source.streamIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        if (first) {
            first = false;
            size_t size = 0;
            if (const uint8_t *skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                skip && size >= 4)
                skippedFrames = AV_RL32(skip);
        }
        const int frames = mpegAudioFrameSamples(packet.get());
        if (frames == 0 || packet->pos < 0 || cancelled())
            return false;
        if (packet->pos >= middle) {
            qint64 bytes = 0;
            int count = 0;
            for (auto it = half->warmUp.rbegin(); it != half->warmUp.rend(); ++it) {
                bytes += (*it)->size;
                ++count;
                if (count >= WarmUpMinPackets && bytes >= WarmUpMinBytes)
                    break;
            }
            if (count < WarmUpMinPackets || bytes < WarmUpMinBytes)
                return false;
            half->warmUp.erase(half->warmUp.begin(), half->warmUp.end() - count);
            half->firstPacketPos = packet->pos;
            half->firstHalfFrames -= skippedFrames;
            half->firstPacket = std::move(packet);
            return half->firstHalfFrames > 0;
        }
        half->firstHalfFrames += frames;
        half->warmUp.emplace_back(av_packet_clone(packet.get()));
        if (!half->warmUp.back())
            return false;
        if (half->warmUp.size() > size_t(WarmUpMaxPackets))
            half->warmUp.pop_front();
        av_packet_unref(packet.get());
    }
    return false;
}

void Job::reportProgress(double fraction)
{
    if (!m_progress || fraction < 0)
        return;
    const int percent = int(qBound(0.0, fraction, 1.0) * 100);
    if (percent > m_lastPercent) {
        m_lastPercent = percent;
        m_progress(percent / 100.0);
    }
}

DecodeToWavResult Job::run(const QString &sourcePath, const QString &targetPath, bool allowHalves)
{
    DecodeToWavResult result;
    auto fail = [&](const QString &error) {
        result.error = cancelled() ? QStringLiteral("cancelled") : error;
        return result;
    };
    Source source;
    if (QString error = openSource(sourcePath, m_cancel, &source); !error.isEmpty())
        return fail(error);
    m_sizeBytes = source.format->pb ? avio_size(source.format->pb) : 0;
    SegmentDecoder firstDecoder(m_cancel);
    if (QString error = firstDecoder.open(source, sourcePath); !error.isEmpty())
        return fail(error);

    SecondHalf half;
    const bool halves = allowHalves && worthHalves(source) && findSecondHalf(sourcePath, &half);
    if (cancelled())
        return fail({});
    SegmentDecoder secondDecoder(m_cancel);
    const int blockBytes = firstDecoder.channels() * 2;
    if (halves
        && (!secondDecoder.open(half.source, sourcePath).isEmpty() || secondDecoder.channels() != firstDecoder.channels()
            || secondDecoder.rateHz() != firstDecoder.rateHz())) {
        m_halvesDisagreed = true;
        return fail(QStringLiteral("the second half of %1 cannot be decoded alone").arg(sourcePath));
    }

    QSaveFile out(targetPath);
    out.setDirectWriteFallback(false);
    // Unbuffered: the samples are gathered in chunks, a second copy would only cost time.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    WavHeader header;
    header.format = PcmFormat{firstDecoder.rateHz(), firstDecoder.channels(), 16};
    if (out.write(header.toBytes()) != WavHeader::SizeBytes)
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));

    // The second half, on a thread of its own; its samples go where the first half's end.
    std::mutex mutex;
    std::condition_variable changed;
    bool secondDone = !halves;
    QString secondError;
    std::atomic<qint64> secondPos{0}; // the byte of the source the second half has reached
    std::atomic<bool> stopSecond{false};
    std::thread second;
    // Declared after out: the threads stop before the file is closed, on every way out of here.
    const auto stopThreads = qScopeGuard([&] {
        stopSecond = true;
        if (second.joinable())
            second.join();
        firstDecoder.stopWriting();
        secondDecoder.stopWriting();
    });
    firstDecoder.startWriting(out.handle(), WavHeader::SizeBytes);
    if (halves) {
        secondDecoder.startWriting(out.handle(), WavHeader::SizeBytes + half.firstHalfFrames * blockBytes);
        second = std::thread([&] {
            QString error;
            for (const PacketPtr &p : half.warmUp)
                if (error.isEmpty())
                    error = secondDecoder.decode(p.get(), false);
            if (error.isEmpty())
                error = secondDecoder.decode(half.firstPacket.get(), true);
            PacketPtr packet(av_packet_alloc());
            int lastPercent = -1;
            while (error.isEmpty() && packet && !stopSecond && !cancelled()
                   && av_read_frame(half.source.format.get(), packet.get()) >= 0) {
                if (packet->stream_index == half.source.streamIndex) {
                    if (packet->pos >= 0 && m_sizeBytes > 0) {
                        secondPos = packet->pos;
                        if (const int percent = int(packet->pos * 100 / m_sizeBytes); percent > lastPercent) {
                            lastPercent = percent;
                            changed.notify_all();
                        }
                    }
                    error = secondDecoder.decode(packet.get(), true);
                }
                av_packet_unref(packet.get());
            }
            if (error.isEmpty() && !stopSecond && !cancelled())
                error = secondDecoder.finish();
            std::lock_guard lock(mutex);
            secondError = error;
            secondDone = true;
            changed.notify_all();
        });
    }

    // Progress in halves: the bytes of the source both halves have read, of the whole.
    auto halvesFraction = [&](qint64 firstPos) {
        return double(firstPos + qMax<qint64>(0, secondPos - half.firstPacketPos)) / double(m_sizeBytes);
    };
    const AVStream *stream = source.stream();
    auto fractionDone = [&](const AVPacket *packet) -> double {
        if (halves)
            return packet->pos >= 0 && m_sizeBytes > 0 ? halvesFraction(packet->pos) : -1;
        if (packet->pts != AV_NOPTS_VALUE && stream->duration > 0)
            return double(packet->pts - (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time))
                   / double(stream->duration);
        if (packet->pos >= 0 && m_sizeBytes > 0)
            return double(packet->pos) / double(m_sizeBytes);
        return -1;
    };

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet)
        return fail(QStringLiteral("out of memory"));
    bool metSecondHalf = false;
    while (true) {
        if (cancelled())
            return fail({});
        if (av_read_frame(source.format.get(), packet.get()) < 0) {
            // End of file, or a read error: what was read so far is the sound.
            if (cancelled())
                return fail({});
            break;
        }
        if (packet->stream_index == source.streamIndex) {
            if (halves && packet->pos >= half.firstPacketPos) {
                metSecondHalf = packet->pos == half.firstPacketPos;
                av_packet_unref(packet.get());
                break;
            }
            reportProgress(fractionDone(packet.get()));
            if (QString error = firstDecoder.decode(packet.get(), true); !error.isEmpty())
                return fail(error);
        }
        av_packet_unref(packet.get());
    }
    if (QString error = firstDecoder.finish(); !error.isEmpty())
        return fail(error);
    if (halves) {
        std::unique_lock lock(mutex);
        while (!secondDone) {
            changed.wait(lock);
            lock.unlock();
            reportProgress(halvesFraction(half.firstPacketPos));
            lock.lock();
        }
        if (!secondError.isEmpty())
            return fail(secondError);
        if (cancelled())
            return fail({});
        if (!metSecondHalf || firstDecoder.dataBytes() != half.firstHalfFrames * blockBytes) {
            m_halvesDisagreed = true;
            return fail(QStringLiteral("the halves of %1 do not meet").arg(sourcePath));
        }
    }
    const qint64 dataBytes = firstDecoder.dataBytes() + secondDecoder.dataBytes();
    if (!firstDecoder.decodedAny() && !secondDecoder.decodedAny())
        return fail(QStringLiteral("%1 holds no sound that can be decoded").arg(sourcePath));
    if (dataBytes > MaxDataBytes)
        return fail(QStringLiteral("the sound is too long for a WAV file"));

    header.dataBytes = quint32(dataBytes);
    if (!out.seek(0) || out.write(header.toBytes()) != WavHeader::SizeBytes)
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    QElapsedTimer committing;
    committing.start();
#ifdef Q_OS_LINUX
    // The long wait for the disk happens here, outside the cancel lock, so that cancelling never
    // waits for it; commit() then finds little left to sync and only renames.
    ::fdatasync(out.handle());
    if (cancelled())
        return fail({});
#endif
    const bool committed = m_cancel ? m_cancel->commitUnlessCancelled([&] { return out.commit(); })
                                    : out.commit();
    result.commitMs = committing.elapsed();
    if (!committed)
        return fail(QStringLiteral("cannot write %1: %2").arg(targetPath, out.errorString()));
    if (m_progress && m_lastPercent < 100)
        m_progress(1.0);
    result.frameCount = dataBytes / blockBytes;
    result.channels = firstDecoder.channels();
    result.sampleRateHz = firstDecoder.rateHz();
    result.halves = halves;
    return result;
}

} // namespace

void silenceFfmpegLog()
{
    av_log_set_level(AV_LOG_QUIET);
}

DecodeToWavResult decodeToWav(const QString &sourcePath, const QString &targetPath,
                              const std::function<void(double)> &progress, CancelToken *cancel,
                              const DecodeOptions &options)
{
    // Checked before anything is read: a FIFO source would block, and a target that is the
    // source (under any name) or is not a regular file must never be replaced.
    DecodeToWavResult refused;
    if (const QFileInfo source(sourcePath); source.exists() && !source.isFile())
        refused.error = QStringLiteral("cannot open %1: not a regular file").arg(sourcePath);
    else if (const QString problem = saveTargetProblem(targetPath); !problem.isEmpty())
        refused.error = QStringLiteral("cannot write %1: %2").arg(targetPath, problem);
    else if (isSameFile(sourcePath, targetPath))
        refused.error = QStringLiteral("cannot write %1: it is the source file itself").arg(targetPath);
    if (!refused.error.isEmpty())
        return refused;

    Job job(progress, cancel, options);
    DecodeToWavResult result = job.run(sourcePath, targetPath, true);
    if (job.halvesDisagreed()) {
        Job again(progress, cancel, options);
        result = again.run(sourcePath, targetPath, false);
    }
    return result;
}

} // namespace lirra::media

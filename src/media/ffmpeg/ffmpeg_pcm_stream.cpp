/*
 * Reads the best audio stream of a file through libavformat and libavcodec and hands it out as
 * mono signed 16-bit samples at MfccAnalyzer::SampleRateHz, converted by libswresample. open()
 * builds a Decoder that holds every FFmpeg object. Each read() has decodeMore() pull packets and
 * frames only until some converted samples wait in the ready buffer, then copies as many as fit. A
 * failed open() leaves no Decoder, so read() then returns -1 and expectedSamples() returns -1.
 */
#include "media/ffmpeg/ffmpeg_pcm_stream.h"

#include "core/speech/mfcc_analyzer.h"
#include "media/ffmpeg/av_error.h"

#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace lirra::media {

struct FfmpegPcmStream::Decoder {
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    SwrContext *swr = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int streamIndex = -1;
    // Length estimate in output samples, taken from the container duration; it stays -1 when the
    // container gives none.
    qint64 expectedSamples = -1;
    std::vector<qint16> ready; // converted, not yet read
    // Index of the first unread sample in ready; when ready.size() == readyAt, nothing is waiting.
    std::size_t readyAt = 0;
    // Set once av_read_frame fails and the decoder has been sent the null packet that starts its
    // draining.
    bool inputEnded = false;
    bool drained = false;

    // Frees in reverse order of creation; each FFmpeg free function takes the pointer's address
    // and nulls it.
    ~Decoder()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    void convert(const uint8_t *const *input, int inputCount)
    {
        // swr_get_out_samples bounds what the converter can give for this input plus what it still
        // holds, and 32 more samples are headroom. The vector grows by that much and is written in
        // place as the single mono plane. It then shrinks back to the count swr_convert reports,
        // so an error (a negative count) adds nothing.
        const int capacity = swr_get_out_samples(swr, inputCount) + 32;
        const std::size_t at = ready.size();
        ready.resize(at + std::size_t(std::max(0, capacity)));
        auto *out = reinterpret_cast<uint8_t *>(ready.data() + at);
        const int made = swr_convert(swr, &out, capacity, const_cast<const uint8_t **>(input), inputCount);
        ready.resize(at + std::size_t(std::max(0, made)));
    }

    // Decodes until some samples are ready or the sound ends.
    void decodeMore()
    {
        // Runs until at least one unread sample exists or the converter has been flushed; after
        // drained, read() gets nothing and returns 0.
        while (ready.size() == readyAt && !drained) {
            const int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0) {
                convert(frame->extended_data, frame->nb_samples);
                av_frame_unref(frame);
                continue;
            }
            // Once input has ended, anything but a frame means the decoder is empty, so the
            // converter is flushed even if EOF is not reported.
            if (rc == AVERROR_EOF || inputEnded) {
                convert(nullptr, 0); // what the converter still holds
                drained = true;
                break;
            }
            // EAGAIN: the decoder wants a packet. Another error: that frame is skipped, as
            // players do.
            if (av_read_frame(format, packet) < 0) {
                inputEnded = true;
                // The null packet switches the decoder to draining: the next receives hand out its
                // remaining frames, then EOF.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of other streams are dropped.
            if (packet->stream_index == streamIndex)
                avcodec_send_packet(codec, packet); // a damaged packet is skipped
            av_packet_unref(packet);
        }
    }
};

FfmpegPcmStream::FfmpegPcmStream() = default;
FfmpegPcmStream::~FfmpegPcmStream() = default;

bool FfmpegPcmStream::open(const QString &path)
{
    m_decoder = std::make_unique<Decoder>();
    Decoder &d = *m_decoder;
    const QByteArray utf8 = path.toUtf8();
    int rc = avformat_open_input(&d.format, utf8.constData(), nullptr, nullptr);
    if (rc < 0) {
        m_error = QStringLiteral("%1 is no sound or video file that can be read (%2)").arg(path, avErrorText(rc));
        m_decoder.reset();
        return false;
    }
    const AVCodec *codec = nullptr;
    if ((rc = avformat_find_stream_info(d.format, nullptr)) < 0
        || (d.streamIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)) < 0 || !codec) {
        m_error = QStringLiteral("%1 holds no sound that can be decoded").arg(path);
        m_decoder.reset();
        return false;
    }
    const AVStream *stream = d.format->streams[d.streamIndex];
    d.codec = avcodec_alloc_context3(codec);
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.codec || !d.packet || !d.frame || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0
        || (rc = avcodec_open2(d.codec, codec, nullptr)) < 0 || d.codec->sample_rate <= 0
        || d.codec->ch_layout.nb_channels <= 0) {
        m_error = QStringLiteral("the sound of %1 cannot be decoded").arg(path);
        m_decoder.reset();
        return false;
    }
    // A layout with unspecified order gets the default layout for its channel count, so the
    // converter knows how to mix it down to mono.
    AVChannelLayout inLayout{};
    if (d.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, d.codec->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &d.codec->ch_layout);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    rc = swr_alloc_set_opts2(&d.swr, &mono, AV_SAMPLE_FMT_S16, MfccAnalyzer::SampleRateHz, &inLayout,
                             d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (rc < 0 || swr_init(d.swr) < 0) {
        m_error = QStringLiteral("the sound of %1 cannot be converted").arg(path);
        m_decoder.reset();
        return false;
    }
    if (d.format->duration > 0)
        d.expectedSamples = d.format->duration * MfccAnalyzer::SampleRateHz / AV_TIME_BASE;
    return true;
}

qint64 FfmpegPcmStream::expectedSamples() const
{
    return m_decoder ? m_decoder->expectedSamples : -1;
}

qsizetype FfmpegPcmStream::read(qint16 *buffer, qsizetype maxSamples)
{
    if (!m_decoder)
        return -1;
    Decoder &d = *m_decoder;
    d.decodeMore();
    // Never more than is already converted, even when maxSamples is larger; a return of 0 marks
    // the end of the sound.
    const qsizetype count = std::min<qsizetype>(maxSamples, qsizetype(d.ready.size() - d.readyAt));
    std::memcpy(buffer, d.ready.data() + d.readyAt, std::size_t(count) * 2);
    d.readyAt += std::size_t(count);
    // Once everything is consumed, the buffer is emptied so it does not grow with the length of
    // the stream.
    if (d.readyAt == d.ready.size()) {
        d.ready.clear();
        d.readyAt = 0;
    }
    return count;
}

} // namespace lirra::media

/*
 * Runs one MP3 encode. Mp3Encoding::run opens the mp3 muxer on a file and sets up the libmp3lame
 * encoder for mono planar 16-bit input. It then feeds the PCM a frame at a time through send(),
 * flushes the encoder and writes the trailer. encodeMp3File points it at path plus ".part" and
 * renames that file into place only after run reports no error; otherwise it removes the partial
 * file. The Mp3Encoding destructor frees whatever run managed to allocate, so no early return from
 * run needs cleanup of its own.
 */
#include "media/ffmpeg/mp3_encoder.h"

#include "media/ffmpeg/av_error.h"

#include <QFile>

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace lirra::media {

namespace {

class Mp3Encoding {
public:
    ~Mp3Encoding()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        // run closes pb itself on success, so pb is only still open here when run returned early.
        if (m_out && m_out->pb)
            avio_closep(&m_out->pb);
        avformat_free_context(m_out);
    }

    QString run(const QByteArray &pcm, int sampleRateHz, int bitRate, const QByteArray &file)
    {
        int rc = avformat_alloc_output_context2(&m_out, nullptr, "mp3", file.constData());
        if (rc < 0)
            return avErrorText(rc);
        const AVCodec *codec = avcodec_find_encoder_by_name("libmp3lame");
        if (!codec)
            return QStringLiteral("the FFmpeg libraries have no mp3lame encoder");
        m_codec = avcodec_alloc_context3(codec);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!m_codec || !m_frame || !m_packet)
            return QStringLiteral("out of memory");
        m_codec->sample_rate = sampleRateHz;
        av_channel_layout_default(&m_codec->ch_layout, 1);
        // Planar data with a single channel is laid out like interleaved mono, so the input is
        // copied straight into data[0].
        m_codec->sample_fmt = AV_SAMPLE_FMT_S16P;
        m_codec->bit_rate = bitRate;
        // With a time base of one sample, each frame's pts is the index of its first sample.
        m_codec->time_base = AVRational{1, sampleRateHz};
        if ((rc = avcodec_open2(m_codec, codec, nullptr)) < 0)
            return avErrorText(rc);
        m_stream = avformat_new_stream(m_out, nullptr);
        if (!m_stream)
            return QStringLiteral("out of memory");
        if ((rc = avcodec_parameters_from_context(m_stream->codecpar, m_codec)) < 0)
            return avErrorText(rc);
        m_stream->time_base = m_codec->time_base;
        if ((rc = avio_open(&m_out->pb, file.constData(), AVIO_FLAG_WRITE)) < 0)
            return avErrorText(rc);
        if ((rc = avformat_write_header(m_out, nullptr)) < 0)
            return avErrorText(rc);

        const auto *samples = reinterpret_cast<const int16_t *>(pcm.constData());
        const qint64 total = pcm.size() / 2;
        // The frame size the encoder asks for, or 1152 (an MPEG-1 Layer III frame) when it reports
        // none.
        const int frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : 1152;
        for (qint64 next = 0; next < total;) {
            // The last frame may be short: 2500 samples at 1152 per frame give frames of 1152,
            // 1152 and 196.
            const int n = int(std::min<qint64>(frameSize, total - next));
            // Unref drops the previous frame's buffer, and av_frame_get_buffer then allocates a
            // fresh one for this frame.
            av_frame_unref(m_frame);
            m_frame->nb_samples = n;
            m_frame->format = m_codec->sample_fmt;
            m_frame->sample_rate = sampleRateHz;
            av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout);
            if ((rc = av_frame_get_buffer(m_frame, 0)) < 0)
                return avErrorText(rc);
            std::memcpy(m_frame->data[0], samples + next, size_t(n) * 2);
            m_frame->pts = next;
            next += n;
            const QString why = send(m_frame);
            if (!why.isEmpty())
                return why;
        }
        // A null frame flushes the encoder, so the packets it still holds are written before the
        // trailer.
        const QString why = send(nullptr);
        if (!why.isEmpty())
            return why;
        if ((rc = av_write_trailer(m_out)) < 0)
            return avErrorText(rc);
        if ((rc = avio_closep(&m_out->pb)) < 0)
            return avErrorText(rc);
        return {};
    }

private:
    QString send(AVFrame *frame)
    {
        int rc = avcodec_send_frame(m_codec, frame);
        if (rc < 0)
            return avErrorText(rc);
        // Writes every packet the encoder has ready; EAGAIN (it wants more input) and EOF (it is
        // flushed) end the loop without an error.
        while ((rc = avcodec_receive_packet(m_codec, m_packet)) >= 0) {
            // Packets come out in the codec's time base and are converted to the stream's, which
            // the muxer may have changed in avformat_write_header.
            av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            if ((rc = av_interleaved_write_frame(m_out, m_packet)) < 0)
                return avErrorText(rc);
        }
        return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? QString() : avErrorText(rc);
    }

    AVFormatContext *m_out = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVStream *m_stream = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
};

} // namespace

bool encodeMp3File(const QByteArray &pcm, int sampleRateHz, int bitRate, const QString &path, QString *error)
{
    const QString partial = path + QStringLiteral(".part");
    QString why = Mp3Encoding().run(pcm, sampleRateHz, bitRate, QFile::encodeName(partial));
    // rename(2) replaces the target in one step.
    if (why.isEmpty() && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        why = QStringLiteral("cannot rename the finished file into place");
    if (!why.isEmpty()) {
        // Any failure, including a failed rename, leaves no partial file behind.
        QFile::remove(partial);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace lirra::media

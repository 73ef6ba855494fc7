/*
 * Generates short test media with the FFmpeg libraries. writeTone opens an output context chosen
 * from the file name and sets up an audio encoder, plus a video encoder when asked. It then
 * alternates audio and picture frames in order of media time and hands each to drain, which moves
 * every packet the encoder releases into the muxer. fillAudio computes each sample from toneValue
 * plus optional repeatable noise and stores it in whatever sample layout the encoder chose.
 * writeTruncatedCopy works on any finished file, so it runs after writeTone.
 */
#pragma once
// Short media made by the tests themselves through the FFmpeg libraries: a sine tone in any
// container the libraries write (.wav, .mp3, .aiff, .au, .mpg, .avi, .rm …), with a moving test
// picture when withVideo is set. The container picks its default codecs unless audioEncoder names
// one (e.g. "real_144", RealAudio 1.0, which takes 8000 Hz mono only).

#include <QFile>
#include <QString>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace lirra::test {

// Plain settings read by writeTone and fillAudio; the defaults give one second of 440 Hz mono at
// 44100 Hz with no picture.
struct ToneSpec {
    int sampleRateHz = 44100;
    int channels = 1;
    int durationMs = 1000;
    double frequencyHz = 440.0;
    bool withVideo = false;
    int videoWidth = 176;
    int videoHeight = 144;
    const char *audioEncoder = nullptr; // an FFmpeg encoder name; null: the container's default
    int bitRate = 128000; // bits per second of the encoded sound
    int vbrQuality = -1; // 0 (best) to 9: variable bit rate at that quality; -1: constant bit rate
    // Noise of this peak level on top of the tone (the same on every run, each channel its own),
    // so that an encoder spends unequal bits on its frames.
    double noiseLevel = 0.0;
};

// The value of the tone at sample index i, full scale 1.0.
inline double toneValue(const ToneSpec &tone, qint64 i)
{
    // Half full scale, so the tone alone peaks at 0.5; at 44100 Hz a 440 Hz period spans about 100
    // samples.
    return 0.5 * std::sin(2.0 * M_PI * tone.frequencyHz * double(i) / tone.sampleRateHz);
}

namespace detail {

// Fills frame->nb_samples samples per channel, starting at stream sample index first, so calls
// whose first advances by each frame's count continue one unbroken sine.
inline void fillAudio(AVFrame *frame, const ToneSpec &tone, qint64 first)
{
    const int n = frame->nb_samples;
    const int ch = tone.channels;
    const auto fmt = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(fmt);
    for (int i = 0; i < n; ++i) {
        // Samples at or past the spec's length are silence: with 44100 samples and 1024-sample
        // frames, the 44th frame starts at 44032 and only its first 68 samples carry tone.
        const double v = i + first < qint64(tone.sampleRateHz) * tone.durationMs / 1000
                             ? toneValue(tone, first + i) : 0.0;
        for (int c = 0; c < ch; ++c) {
            double value = v;
            if (tone.noiseLevel > 0) {
                // The noise comes from scrambling the combined sample-and-channel index with
                // multiplies and shifts, so it depends only on position, repeats exactly on every
                // run, and differs between the channels of one sample.
                quint32 x = quint32((first + i) * ch + c) * 2654435761u;
                x ^= x >> 15;
                x *= 2246822519u;
                x ^= x >> 13;
                // The low 16 bits, 0 to 65535, map to -1.0 up to just under 1.0 before scaling by
                // the peak level.
                value += tone.noiseLevel * (double(x & 0xffff) / 32768.0 - 1.0);
            }
            // Planar formats keep one buffer per channel indexed by sample; packed ones interleave
            // channels in buffer 0, so in stereo sample 3 of channel 1 lands at index 7.
            const int plane = planar ? c : 0;
            const int index = planar ? i : i * ch + c;
            // Planar and packed variants share one store path by reducing to the packed type;
            // formats other than the four listed are left unwritten.
            switch (av_get_packed_sample_fmt(fmt)) {
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<int16_t *>(frame->extended_data[plane])[index] = int16_t(value * 32767);
                break;
            case AV_SAMPLE_FMT_S32:
                reinterpret_cast<int32_t *>(frame->extended_data[plane])[index] = int32_t(value * 2147483647.0);
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float *>(frame->extended_data[plane])[index] = float(value);
                break;
            case AV_SAMPLE_FMT_DBL:
                reinterpret_cast<double *>(frame->extended_data[plane])[index] = value;
                break;
            default:
                break;
            }
        }
    }
}

// Sends one frame, or null to flush, then moves every packet the encoder can release now into the
// muxer; true only if the send, every receive and every write succeed.
inline bool drain(AVFormatContext *out, AVCodecContext *codec, AVStream *stream, AVFrame *frame)
{
    if (avcodec_send_frame(codec, frame) < 0)
        return false;
    AVPacket *packet = av_packet_alloc();
    bool ok = true;
    while (true) {
        const int rc = avcodec_receive_packet(codec, packet);
        // EAGAIN means the encoder wants more input and EOF that a flush is complete; neither
        // counts as failure.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            break;
        if (rc < 0) {
            ok = false;
            break;
        }
        // Frame timestamps count in the codec's time base, but the muxer may change the stream's
        // time base while writing the header, so each packet is converted before writing.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out, packet) < 0) {
            ok = false;
            break;
        }
    }
    av_packet_free(&packet);
    return ok;
}

} // namespace detail

// Writes the tone to path; returns false when the libraries cannot.
inline bool writeTone(const QString &path, const ToneSpec &tone)
{
    // Only errors from the libraries reach the log, keeping test output quiet.
    av_log_set_level(AV_LOG_ERROR);
    const QByteArray file = path.toUtf8();
    AVFormatContext *out = nullptr;
    // With no format named, the container is picked from the file name's extension; an unknown
    // extension ends here with false.
    if (avformat_alloc_output_context2(&out, nullptr, nullptr, file.constData()) < 0)
        return false;
    bool ok = true;
    // A named encoder overrides the container's default audio codec; a name the libraries do not
    // know yields null and the write fails.
    const AVCodec *audioCodec = tone.audioEncoder ? avcodec_find_encoder_by_name(tone.audioEncoder)
                                                  : avcodec_find_encoder(out->oformat->audio_codec);
    const AVCodec *videoCodec = tone.withVideo ? avcodec_find_encoder(out->oformat->video_codec) : nullptr;
    AVCodecContext *audio = audioCodec ? avcodec_alloc_context3(audioCodec) : nullptr;
    AVCodecContext *video = videoCodec ? avcodec_alloc_context3(videoCodec) : nullptr;
    AVStream *audioStream = nullptr;
    AVStream *videoStream = nullptr;
    // Audio is required; video only when asked for.
    ok = audio && (!tone.withVideo || video);
    if (ok) {
        audio->sample_rate = tone.sampleRateHz;
        av_channel_layout_default(&audio->ch_layout, tone.channels);
        // The encoder's first listed sample format is taken, and fillAudio adapts to whichever it
        // is.
        audio->sample_fmt = audioCodec->sample_fmts ? audioCodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        audio->bit_rate = tone.bitRate;
        if (tone.vbrQuality >= 0) {
            // Quality mode: the encoder uses a fixed quality, given in lambda units, instead of
            // the bit rate.
            audio->flags |= AV_CODEC_FLAG_QSCALE;
            audio->global_quality = FF_QP2LAMBDA * tone.vbrQuality;
        }
        // One tick per sample, so audio pts values are sample indices.
        audio->time_base = AVRational{1, tone.sampleRateHz};
        // Containers that keep codec headers in the stream description need this set before the
        // encoder opens.
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(audio, audioCodec, nullptr) >= 0;
        audioStream = avformat_new_stream(out, nullptr);
        ok = ok && audioStream && avcodec_parameters_from_context(audioStream->codecpar, audio) >= 0;
        // The stream's time base is only a request here; drain rescales packets to whatever the
        // muxer settles on.
        if (ok)
            audioStream->time_base = audio->time_base;
    }
    if (ok && video) {
        video->width = tone.videoWidth;
        video->height = tone.videoHeight;
        video->pix_fmt = videoCodec->pix_fmts ? videoCodec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        // 25 pictures per second with one tick per picture, so video pts values are picture
        // numbers.
        video->time_base = AVRational{1, 25};
        video->framerate = AVRational{25, 1};
        video->bit_rate = 400000;
        video->gop_size = 12;
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(video, videoCodec, nullptr) >= 0;
        videoStream = avformat_new_stream(out, nullptr);
        ok = ok && videoStream && avcodec_parameters_from_context(videoStream->codecpar, video) >= 0;
        if (ok)
            videoStream->time_base = video->time_base;
    }
    // Formats flagged AVFMT_NOFILE do their own output, so only the others get a file opened here.
    ok = ok && ((out->oformat->flags & AVFMT_NOFILE) || avio_open(&out->pb, file.constData(), AVIO_FLAG_WRITE) >= 0);
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    if (ok) {
        const qint64 totalSamples = qint64(tone.sampleRateHz) * tone.durationMs / 1000;
        // Encoders reporting frame size 0 accept any count and are fed 1024 samples at a time.
        const int frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        // Rounds down: 1500 ms gives 37 pictures.
        const qint64 totalPictures = tone.durationMs * 25 / 1000;
        qint64 nextSample = 0;
        qint64 nextPicture = 0;
        AVFrame *frame = av_frame_alloc();
        while (ok && (nextSample < totalSamples || (video && nextPicture < totalPictures))) {
            // Audio goes next unless its media time is past the next picture's, compared as
            // nextSample / rate against nextPicture / 25 after cross-multiplying to stay in
            // integers: at 44100 Hz with two pictures sent, audio goes while nextSample is at most
            // 3528.
            const bool audioTurn = !video || nextPicture >= totalPictures
                                   || (nextSample < totalSamples && nextSample * 25 <= nextPicture * tone.sampleRateHz);
            av_frame_unref(frame);
            if (audioTurn) {
                // Encoders that accept a variable or short last frame get only the samples left;
                // others always get a full frame, whose tail fillAudio fills with silence.
                const bool shortFrames = audio->codec->capabilities
                                         & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
                frame->nb_samples = int(shortFrames || audio->frame_size == 0
                                            ? std::min<qint64>(frameSize, totalSamples - nextSample)
                                            : frameSize);
                frame->format = audio->sample_fmt;
                frame->sample_rate = tone.sampleRateHz;
                av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
                ok = av_frame_get_buffer(frame, 0) >= 0;
                if (ok) {
                    detail::fillAudio(frame, tone, nextSample);
                    frame->pts = nextSample;
                    nextSample += frame->nb_samples;
                    ok = detail::drain(out, audio, audioStream, frame);
                }
            } else {
                frame->format = video->pix_fmt;
                frame->width = video->width;
                frame->height = video->height;
                ok = av_frame_get_buffer(frame, 0) >= 0;
                if (ok) {
                    // A diagonal brightness ramp that shifts by 3 per picture, so successive
                    // pictures differ.
                    for (int y = 0; y < video->height; ++y)
                        for (int x = 0; x < video->width; ++x)
                            frame->data[0][y * frame->linesize[0] + x] = uint8_t(x + y + nextPicture * 3);
                    // The two colour planes are written at half width and height with fixed ramps.
                    for (int y = 0; y < video->height / 2; ++y)
                        for (int x = 0; x < video->width / 2; ++x) {
                            frame->data[1][y * frame->linesize[1] + x] = uint8_t(128 + y);
                            frame->data[2][y * frame->linesize[2] + x] = uint8_t(64 + x);
                        }
                    frame->pts = nextPicture++;
                    ok = detail::drain(out, video, videoStream, frame);
                }
            }
        }
        av_frame_free(&frame);
        // A null frame flushes each encoder of packets it held back; audio is flushed before
        // video.
        ok = ok && detail::drain(out, audio, audioStream, nullptr);
        if (ok && video)
            ok = detail::drain(out, video, videoStream, nullptr);
        // The trailer is written whenever the header was, even after a failed step, and its own
        // failure also makes the result false.
        ok = av_write_trailer(out) >= 0 && ok;
    }
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    // Only an output opened above is closed; NOFILE formats handle their own.
    if (out->pb && !(out->oformat->flags & AVFMT_NOFILE))
        avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

// Writes the first half of the file at wholePath, plus a few bytes so that it ends inside an
// encoded frame, to cutPath: a truncated download.
inline bool writeTruncatedCopy(const QString &wholePath, const QString &cutPath)
{
    // False if the input cannot be opened or not every cut byte is written.
    QFile in(wholePath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // A 16000-byte file gives 8017 bytes.
    const QByteArray cut = bytes.left(bytes.size() / 2 + 17);
    QFile out(cutPath);
    return out.open(QIODevice::WriteOnly) && out.write(cut) == cut.size();
}

} // namespace lirra::test

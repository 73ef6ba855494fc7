/*
 * Hands out a new FFmpeg-based MP3 decoder on each call.
 */
#include "startup/decoder_factory.h"

#include "media/ffmpeg/ffmpeg_mp3_decoder.h"

namespace lirra {

std::unique_ptr<Mp3Decoder> DecoderFactory::createMp3Decoder() const
{
    return std::make_unique<media::FfmpegMp3Decoder>();
}

} // namespace lirra

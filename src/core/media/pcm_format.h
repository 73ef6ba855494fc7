#pragma once
// The shape of linear PCM sound: what the audio-device layer plays and captures and what a
// canonical WAV file holds.

#include <QtGlobal>

namespace lirra {

struct PcmFormat {
    int sampleRateHz = 44100;
    int channels = 2;       // 1 mono, 2 stereo
    int bitsPerSample = 16; // 8 (unsigned) or 16 (signed little-endian)

    int blockAlignBytes() const { return channels * ((bitsPerSample + 7) / 8); }
    int bytesPerSecond() const { return sampleRateHz * blockAlignBytes(); }
    bool isValid() const
    {
        return sampleRateHz > 0 && sampleRateHz <= 384000 && (channels == 1 || channels == 2)
               && (bitsPerSample == 8 || bitsPerSample == 16);
    }
    friend bool operator==(const PcmFormat &, const PcmFormat &) = default;
};

} // namespace lirra

#pragma once
// The canonical 44-byte WAV header: "RIFF" size "WAVE" "fmt " 16, PCM tag 1, channels, rate,
// bytes per second, block align, bits, "data" size; the samples follow from byte 44.

#include "core/media/pcm_format.h"

#include <QByteArray>
#include <optional>

namespace lirra {

struct WavHeader {
    static constexpr qsizetype SizeBytes = 44;

    PcmFormat format;
    quint32 dataBytes = 0;

    // The 44 header bytes for format and dataBytes.
    QByteArray toBytes() const;

    // Parses a canonical header (PCM, "fmt " of 16 bytes, "data" at byte 36). nullopt when the
    // bytes are shorter than 44 or not of that form. dataBytes is as stored; callers clamp it to
    // the bytes the file really has.
    static std::optional<WavHeader> parse(const QByteArray &bytes);
};

} // namespace lirra

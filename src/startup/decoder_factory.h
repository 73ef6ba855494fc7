#pragma once
// The one place that picks the decoding backend. The media factory hands out its decoders; a
// program that only decodes (the tool's decode commands) asks this factory alone and so starts
// without the players', Qt GUI and sound libraries.

#include "core/media/mp3_decoder.h"

#include <memory>

namespace lirra {

class DecoderFactory {
public:
    std::unique_ptr<Mp3Decoder> createMp3Decoder() const;
};

} // namespace lirra

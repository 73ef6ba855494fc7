#pragma once
// The one place that picks the media backends: windows ask this factory for their own instances
// of the media roles and never name a backend.

#include "core/media/clip_player.h"
#include "core/media/mp3_decoder.h"
#include "core/media/multimedia_control.h"
#include "core/media/speech_voice.h"

#include <memory>

namespace lirra {

class MediaFactory {
public:
    virtual ~MediaFactory() = default;
    virtual std::unique_ptr<ClipPlayer> createClipPlayer() const;
    virtual std::unique_ptr<Mp3Decoder> createMp3Decoder() const;
    virtual std::unique_ptr<MultimediaControl> createMultimediaControl() const;
    virtual std::unique_ptr<SpeechVoice> createSpeechVoice() const;
};

} // namespace lirra

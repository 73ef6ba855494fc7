#pragma once
// Media fakes for whole windows made by start-up; no mixer, so no "cannot open the mixer" box
// blocks a test. The decoder stays the real one.

#include "startup/media_factory.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"

namespace lirra::test {

class FakeMediaFactory : public MediaFactory {
public:
    std::unique_ptr<ClipPlayer> createClipPlayer() const override { return std::make_unique<FakeClipPlayer>(); }
    std::unique_ptr<MultimediaControl> createMultimediaControl() const override
    {
        return std::make_unique<FakeMultimediaControl>();
    }
    std::unique_ptr<SpeechVoice> createSpeechVoice() const override { return std::make_unique<FakeSpeechVoice>(); }
    std::unique_ptr<Mixer> createMixer() const override { return nullptr; }
};

} // namespace lirra::test

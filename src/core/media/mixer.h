#pragma once
// The system mixer of the first sound card: the master playback volume and the microphone
// capture volume, each an integer between bounds.

#include <optional>

namespace lirra {

class Mixer {
public:
    struct Bounds {
        int min = 0;
        int max = 0;
    };

    virtual ~Mixer() = default;

    // Opens the mixer; 0 on success, else a non-zero error code of the platform.
    virtual int open() = 0;
    // The bounds of each volume control; nullopt when the mixer has no such control.
    virtual std::optional<Bounds> speakerBounds() const = 0;
    virtual std::optional<Bounds> micBounds() const = 0;
    // Sets a volume on every channel; false when the control is missing or refuses.
    virtual bool setSpeakerVolume(int value) = 0;
    virtual bool setMicVolume(int value) = 0;
    // The volume each control has now (its loudest channel), also after another program changed
    // it; nullopt when the mixer has no such control or cannot tell.
    virtual std::optional<int> speakerVolume() = 0;
    virtual std::optional<int> micVolume() = 0;
};

} // namespace lirra

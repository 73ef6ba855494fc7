#pragma once
// The speaker and microphone volume behind the two sliders of a main window: opens the mixer of
// the first sound card, reports the bounds of its master playback volume and its microphone
// capture volume, and sets a volume when a property is written. One instance per window.

#include "core/common/message_sink.h"
#include "core/media/mixer.h"

#include <memory>

namespace lirra {

class clsVolume {
public:
    clsVolume(std::unique_ptr<Mixer> mixer, MessageSink &messages);

    // Opens the mixer and reads both controls' bounds. When the mixer cannot be opened, shows
    // "Could not open the mixer." (error icon, title "Volume Control") and leaves the bounds 0.
    // Returns 0.
    int meOpenMixer();

    int prMixerErr() const { return m_mixerErr; }
    // Bounds stay 0 for a control the mixer does not have.
    int prSpeakerMaxVolume() const { return m_speakerMax; }
    int prSpeakerMinVolume() const { return m_speakerMin; }
    int prMicMaxVolume() const { return m_micMax; }
    int prMicMinVolume() const { return m_micMin; }

    // What each control holds now, read from the mixer: the value a slider starts at and follows.
    // nullopt before the mixer is open, and for a control it does not have.
    std::optional<int> meReadSpeakerVolume();
    std::optional<int> meReadMicVolume();

    // The last value written (0 before any), not what the mixer holds. Writing stores the value
    // and sets the mixer; a mixer that refuses is not reported.
    int prSpeakerVolume() const { return m_speakerVolume; }
    void setPrSpeakerVolume(int value);
    int prMicVolume() const { return m_micVolume; }
    void setPrMicVolume(int value);

private:
    std::unique_ptr<Mixer> m_mixer;
    MessageSink &m_messages;
    bool m_open = false;
    int m_mixerErr = 0;
    int m_speakerMax = 0;
    int m_speakerMin = 0;
    int m_micMax = 0;
    int m_micMin = 0;
    int m_speakerVolume = 0;
    int m_micVolume = 0;
};

} // namespace lirra

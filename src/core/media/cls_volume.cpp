/*
 * Wraps a Mixer for the volume sliders. meOpenMixer must come first, because until it succeeds the
 * reads return nullopt and writes only store the value.
 */
#include "core/media/cls_volume.h"

namespace lirra {

clsVolume::clsVolume(std::unique_ptr<Mixer> mixer, MessageSink &messages)
    : m_mixer(std::move(mixer)), m_messages(messages)
{
}

int clsVolume::meOpenMixer()
{
    // A missing mixer counts as error -1, so it takes the same failure path.
    m_mixerErr = m_mixer ? m_mixer->open() : -1;
    m_open = m_mixerErr == 0;
    if (!m_open) {
        m_messages.showMessage(QStringLiteral("Could not open the mixer."),
                               QStringLiteral("Volume Control"), MessageIcon::Error);
        return 0;
    }
    // Bounds are read only after a successful open, and only for controls the mixer reports.
    if (const auto bounds = m_mixer->speakerBounds()) {
        m_speakerMax = bounds->max;
        m_speakerMin = bounds->min;
    }
    if (const auto bounds = m_mixer->micBounds()) {
        m_micMax = bounds->max;
        m_micMin = bounds->min;
    }
    return 0;
}

std::optional<int> clsVolume::meReadSpeakerVolume()
{
    return m_open ? m_mixer->speakerVolume() : std::nullopt;
}

std::optional<int> clsVolume::meReadMicVolume()
{
    return m_open ? m_mixer->micVolume() : std::nullopt;
}

void clsVolume::setPrSpeakerVolume(int value)
{
    // The value is kept even when the mixer is closed or refuses it.
    m_speakerVolume = value;
    if (m_open)
        m_mixer->setSpeakerVolume(value);
}

void clsVolume::setPrMicVolume(int value)
{
    m_micVolume = value;
    if (m_open)
        m_mixer->setMicVolume(value);
}

} // namespace lirra

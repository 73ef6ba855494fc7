/*
 * Implements Mixer over ALSA's simple mixer. open builds a Handles with the mixer handle and the
 * two elements, and installs it only when every step succeeds, so a non-null m_handles always
 * means a loaded mixer. The volume getters first call takeInChanges, which takes in pending events
 * and looks the elements up again, then read the loudest channel. The setters clamp to the
 * element's range, and every public method returns nullopt or false when the mixer is not open or
 * the element is missing.
 */
#include "media/alsa/alsa_mixer.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>

#include <alsa/asoundlib.h>

namespace lirra::media {

struct AlsaMixer::Handles {
    // Closed by the destructor; the elements belong to this handle and are not freed on their own.
    snd_mixer_t *mixer = nullptr;
    snd_mixer_elem_t *speaker = nullptr; // has a playback volume
    snd_mixer_elem_t *mic = nullptr;     // has a capture volume

    ~Handles()
    {
        if (mixer)
            snd_mixer_close(mixer);
    }
    void findElements();
};

namespace {

snd_mixer_elem_t *findElement(snd_mixer_t *mixer, const char *name, bool capture)
{
    // Looks up the element of that name at index 0. The id is freed on every path once it has been
    // allocated, and an element without a volume in the asked direction counts as absent.
    snd_mixer_selem_id_t *id = nullptr;
    if (snd_mixer_selem_id_malloc(&id) < 0)
        return nullptr;
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_elem_t *elem = snd_mixer_find_selem(mixer, id);
    snd_mixer_selem_id_free(id);
    if (!elem)
        return nullptr;
    const bool hasVolume = capture ? snd_mixer_selem_has_capture_volume(elem)
                                   : snd_mixer_selem_has_playback_volume(elem);
    return hasVolume ? elem : nullptr;
}

std::optional<Mixer::Bounds> boundsOf(snd_mixer_elem_t *elem, bool capture)
{
    if (!elem)
        return std::nullopt;
    long min = 0;
    long max = 0;
    const int err = capture ? snd_mixer_selem_get_capture_volume_range(elem, &min, &max)
                            : snd_mixer_selem_get_playback_volume_range(elem, &min, &max);
    if (err < 0)
        return std::nullopt;
    // ALSA's long range is clamped into int.
    return Mixer::Bounds{int(qBound(long(INT_MIN), min, long(INT_MAX))),
                         int(qBound(long(INT_MIN), max, long(INT_MAX)))};
}

bool setVolume(snd_mixer_elem_t *elem, bool capture, int value)
{
    const auto bounds = boundsOf(elem, capture);
    if (!bounds)
        return false;
    // The value is clamped into the element's range and set on all channels. For example, with a
    // range of 0–65536, 70000 becomes 65536.
    const long v = qBound(long(bounds->min), long(value), long(bounds->max));
    return (capture ? snd_mixer_selem_set_capture_volume_all(elem, v)
                    : snd_mixer_selem_set_playback_volume_all(elem, v))
           >= 0;
}

// The loudest channel: a balance set elsewhere leaves one channel lower, and the slider shows the
// volume the user hears most of.
std::optional<int> volumeOf(snd_mixer_elem_t *elem, bool capture)
{
    if (!elem)
        return std::nullopt;
    std::optional<long> loudest;
    // Every channel id is tried. Channels the element lacks, and reads that fail, are skipped, so
    // left 40 and right 55 give 55, and no readable channel gives nullopt.
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
        const auto channel = snd_mixer_selem_channel_id_t(c);
        const bool has = capture ? snd_mixer_selem_has_capture_channel(elem, channel)
                                 : snd_mixer_selem_has_playback_channel(elem, channel);
        long value = 0;
        if (!has
            || (capture ? snd_mixer_selem_get_capture_volume(elem, channel, &value)
                        : snd_mixer_selem_get_playback_volume(elem, channel, &value))
                   < 0)
            continue;
        loudest = std::max(loudest.value_or(value), value);
    }
    if (!loudest)
        return std::nullopt;
    return int(qBound(long(INT_MIN), *loudest, long(INT_MAX)));
}

} // namespace

void AlsaMixer::Handles::findElements()
{
    // "Capture" is preferred over "Mic"; with neither present, mic stays null and the mic calls
    // fail.
    speaker = findElement(mixer, "Master", false);
    mic = findElement(mixer, "Capture", true);
    if (!mic)
        mic = findElement(mixer, "Mic", true);
}

// The card name is used only by open, in snd_mixer_attach.
AlsaMixer::AlsaMixer(QString card) : m_card(std::move(card)) {}

AlsaMixer::~AlsaMixer() = default;

int AlsaMixer::open()
{
    // Reset first, so a failed reopen leaves the mixer closed instead of keeping the old handles.
    m_handles.reset();
    auto handles = std::make_unique<Handles>();
    int err = snd_mixer_open(&handles->mixer, 0);
    if (err < 0) {
        // Keeps the Handles destructor from closing a handle that never opened.
        handles->mixer = nullptr;
        return err;
    }
    // On any failure the local handles are destroyed, closing the mixer, and m_handles stays
    // empty.
    if ((err = snd_mixer_attach(handles->mixer, m_card.toUtf8().constData())) < 0
        || (err = snd_mixer_selem_register(handles->mixer, nullptr, nullptr)) < 0
        || (err = snd_mixer_load(handles->mixer)) < 0)
        return err;
    handles->findElements();
    m_handles = std::move(handles);
    return 0;
}

std::optional<Mixer::Bounds> AlsaMixer::speakerBounds() const
{
    return m_handles ? boundsOf(m_handles->speaker, false) : std::nullopt;
}

std::optional<Mixer::Bounds> AlsaMixer::micBounds() const
{
    return m_handles ? boundsOf(m_handles->mic, true) : std::nullopt;
}

bool AlsaMixer::setSpeakerVolume(int value)
{
    return m_handles && setVolume(m_handles->speaker, false, value);
}

bool AlsaMixer::setMicVolume(int value)
{
    return m_handles && setVolume(m_handles->mic, true, value);
}

// Dereferences m_handles without a check, so it must only run after the caller has checked it.
void AlsaMixer::takeInChanges()
{
    // The mixer's control is non-blocking: this reads the pending change events, if any, into
    // the elements' values and returns at once. An event may also remove an element (a card
    // going away), so the elements are looked up again after any.
    if (snd_mixer_handle_events(m_handles->mixer) != 0)
        m_handles->findElements();
}

std::optional<int> AlsaMixer::speakerVolume()
{
    if (!m_handles)
        return std::nullopt;
    takeInChanges();
    return volumeOf(m_handles->speaker, false);
}

std::optional<int> AlsaMixer::micVolume()
{
    if (!m_handles)
        return std::nullopt;
    takeInChanges();
    return volumeOf(m_handles->mic, true);
}

} // namespace lirra::media

/*
 * Tracks the latest seek sent through the session. Each seek gets a fresh id; the reply carrying
 * that id marks it accepted or refused. A refusal, or the playback restart after an accepted
 * reply, ends it, and either end releases a deferred unpause.
 */
#include "media/mpv/mpv_seek_tracker.h"

#include "media/mpv/mpv_session.h"

#include <mpv/client.h>

namespace lirra::media {

MpvSeekTracker::MpvSeekTracker(MpvSession &session, std::function<bool()> wantsPlay)
    : m_session(session), m_wantsPlay(std::move(wantsPlay))
{
}

void MpvSeekTracker::seekExactly(qint32 positionMs)
{
    m_inFlight = true;
    m_replied = false;
    m_session.seekExactly(positionMs, ++m_seekId);
}

void MpvSeekTracker::commandAsSeek(const QStringList &arguments)
{
    m_inFlight = true;
    m_replied = false;
    m_session.command(arguments, ++m_seekId);
}

MpvSeekTracker::Outcome MpvSeekTracker::onEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        // Replies to older seeks carry smaller ids and are ignored, so only the latest seek
        // counts.
        if (event.reply_userdata != m_seekId || !m_inFlight)
            return Outcome::None;
        m_replied = true;
        if (event.error >= 0)
            return Outcome::None;
        m_inFlight = false;
        startDeferredPlay();
        return Outcome::Failed;
    case MPV_EVENT_PLAYBACK_RESTART:
        // A restart seen before the latest reply belongs to an earlier seek and is not the
        // landing.
        if (!m_replied)
            return Outcome::None;
        m_inFlight = false;
        startDeferredPlay();
        return Outcome::Restarted;
    default:
        return Outcome::None;
    }
}

void MpvSeekTracker::startDeferredPlay()
{
    if (!m_unpauseWhenLanded)
        return;
    m_unpauseWhenLanded = false;
    if (m_wantsPlay())
        m_session.setFlag("pause", false);
}

} // namespace lirra::media

#include "media/mpv/mpv_clip_player.h"

#include "media/mpv/mpv_seek_tracker.h"
#include "media/mpv/mpv_session.h"

#include <QFileInfo>
#include <mpv/client.h>

namespace lirra::media {

namespace {

enum Property : quint64 {
    PropTimePos = 1,
    PropDuration,
    PropSeeking,
    PropPausedForCache,
    PropEofReached,
    PropWidth,
    PropHeight,
    PropTitle,
};

// Position events come at least this often while playing.
constexpr int MaxPositionGapMs = 90;

} // namespace

MpvClipPlayer::MpvClipPlayer(const QMap<QString, QString> &extraOptions, QObject *parent)
    : ClipPlayer(parent)
{
    const QMap<QString, QString> options = MpvSession::playerOptions(
        {
            {QStringLiteral("audio-display"), QStringLiteral("no")},
            {QStringLiteral("network-timeout"), QStringLiteral("15")},
        },
        extraOptions);
    m_session = new MpvSession(options, [this](const mpv_event &e) { onEvent(e); }, this);
    m_seek = std::make_unique<MpvSeekTracker>(*m_session, [this] { return m_active && !m_paused; });
    m_lastError = m_session->error();
    m_session->observeDouble("time-pos", PropTimePos);
    m_session->observeDouble("duration", PropDuration);
    m_session->observeFlag("seeking", PropSeeking);
    m_session->observeFlag("paused-for-cache", PropPausedForCache);
    m_session->observeFlag("eof-reached", PropEofReached);
    m_session->observeInt("dwidth", PropWidth);
    m_session->observeInt("dheight", PropHeight);
    m_session->observeString("media-title", PropTitle);
    m_tick.setInterval(MaxPositionGapMs / 2);
    connect(&m_tick, &QTimer::timeout, this, &MpvClipPlayer::onTick);
    m_sinceLastPosition.start();
}

MpvClipPlayer::~MpvClipPlayer() = default;

void MpvClipPlayer::clip_set_source(const QString &source)
{
    m_source = source;
    m_lastError.clear();
    m_loaded = false;
    m_active = false;
    m_atEnd = false;
    m_lengthMs = 0;
    m_timePosMs = 0;
    m_requestedMs = -1;
    m_startMs = -1;
    m_seek->cancelUnpause();
    m_size = QSize();
    m_title.clear();
    ++m_openSerial;
    m_demuxRepliesDue = 0;
    m_session->setFlag("pause", true);
    if (source.isEmpty()) {
        m_loading = false;
        m_session->command({QStringLiteral("stop")});
    } else {
        m_loading = true;
        m_session->command({QStringLiteral("loadfile"), source, QStringLiteral("replace")});
    }
    if (!m_session->isValid()) {
        m_loading = false;
        m_lastError = m_session->error();
    }
    updateState();
}

void MpvClipPlayer::clip_play()
{
    if (!m_loaded && !m_loading) {
        m_lastError = QStringLiteral("no clip is open");
        return;
    }
    if (m_atEnd)
        seekTo(0); // after the end, play starts again from the beginning
    const qint32 from = clip_get_position();
    m_active = true;
    m_paused = false;
    // mpv may start playing before a seek asked for just now takes effect, and a moment of the old
    // position would be heard: playback then starts once the seek has landed.
    if (m_seek->inFlight() || m_startMs >= 0)
        m_seek->unpauseWhenLanded();
    else
        m_session->setFlag("pause", false);
    if (loopActive())
        anchorLoopClock(from);
    updateState();
}

void MpvClipPlayer::clip_toggle_pause()
{
    if (m_state == Playing)
        clip_pause();
    else if (m_state == Paused)
        clip_play();
}

void MpvClipPlayer::clip_pause()
{
    if (!m_active)
        return;
    if (loopActive() && running())
        m_requestedMs = loopClockPosition(); // mpv's own figure is off after a wrap
    m_paused = true;
    m_seek->cancelUnpause();
    m_session->setFlag("pause", true);
    updateState();
}

void MpvClipPlayer::clip_stop()
{
    m_session->setFlag("pause", true);
    m_paused = true;
    m_seek->cancelUnpause();
    m_active = false;
    if (m_loaded)
        seekTo(0);
    updateState();
}

qint32 MpvClipPlayer::clip_get_position() const
{
    if (loopActive() && running() && m_anchorClock.isValid())
        return loopClockPosition();
    if (m_requestedMs >= 0)
        return m_requestedMs;
    if (m_startMs >= 0)
        return m_startMs;
    return m_timePosMs;
}

void MpvClipPlayer::clip_set_position(qint32 positionMs)
{
    positionMs = qMax(0, positionMs);
    if (m_loading) {
        m_startMs = positionMs;
        return;
    }
    if (!m_loaded) {
        m_lastError = QStringLiteral("no clip is open");
        return;
    }
    seekTo(positionMs);
    if (loopActive())
        anchorLoopClock(positionMs);
    emitPosition();
}

void MpvClipPlayer::seekTo(qint32 positionMs)
{
    m_atEnd = false;
    m_requestedMs = positionMs;
    m_seek->seekExactly(positionMs);
}

void MpvClipPlayer::clip_set_loop(qint32 startMs, qint32 endMs)
{
    if (endMs <= startMs) {
        clip_clear_loop();
        return;
    }
    const qint32 now = clip_get_position();
    m_loopStartMs = qMax(0, startMs);
    m_loopEndMs = endMs;
    anchorLoopClock(now);
    m_session->setString("ab-loop-a", MpvSession::exactSecondsText(qMax(0, startMs)));
    m_session->setString("ab-loop-b", MpvSession::exactSecondsText(endMs));
    // mpv decides whether a play ends exactly at the range's end when a seek is made (or the range
    // set); a seek already on its way may have been made from a position past the end. Made
    // again after the range, it lets the first play from there end at the range's end too.
    if (m_seek->inFlight() && m_requestedMs >= 0)
        m_seek->seekExactly(m_requestedMs);
}

void MpvClipPlayer::clip_clear_loop()
{
    if (loopActive() && running())
        m_requestedMs = loopClockPosition(); // until mpv's position has caught up
    m_loopStartMs = m_loopEndMs = -1;
    m_session->setString("ab-loop-a", QStringLiteral("no"));
    m_session->setString("ab-loop-b", QStringLiteral("no"));
}

void MpvClipPlayer::clip_set_speed(double speed)
{
    const int tenths = speedTenthsOf(speed);
    if (tenths == m_speedTenths)
        return;
    // The clock of the repeat range goes on from where it is at the old speed.
    if (loopActive() && running())
        anchorLoopClock(loopClockPosition());
    m_speedTenths = tenths;
    m_session->setString("speed", speedSetting(tenths));
}

void MpvClipPlayer::onEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        const bool has = property->format != MPV_FORMAT_NONE && property->data;
        switch (event.reply_userdata) {
        case PropTimePos:
            if (has && !m_atEnd) {
                m_timePosMs = qRound(*static_cast<double *>(property->data) * 1000.0);
                // Faster than 1.0 the time-stretching filter's last output reports a moment
                // past the end: media time ends with the clip.
                if (m_lengthMs > 0)
                    m_timePosMs = qMin(m_timePosMs, m_lengthMs);
                // Once playback has moved on from a seek, mpv's position is the truth again;
                // right after the restart it still lags behind the target by the sound queued for
                // output, and the position shown must not step back.
                if (!m_seek->inFlight() && !m_paused && !m_seeking && m_active && m_timePosMs >= m_requestedMs)
                    m_requestedMs = -1;
                if (m_loaded && m_requestedMs < 0 && !loopActive())
                    emitPosition();
            }
            break;
        case PropDuration: {
            const qint32 length = has ? qRound(*static_cast<double *>(property->data) * 1000.0) : 0;
            const bool changed = length != m_lengthMs;
            m_lengthMs = length;
            // The length often becomes known after clip_opened: a report tells the listeners.
            if (changed && m_loaded)
                emitPosition();
            break;
        }
        case PropSeeking:
            m_seeking = has && *static_cast<int *>(property->data) != 0;
            break;
        case PropPausedForCache:
            m_buffering = has && *static_cast<int *>(property->data) != 0;
            break;
        case PropEofReached:
            if (has && *static_cast<int *>(property->data) != 0 && m_loaded && m_active) {
                // The end of the clip: keep-open holds the last position, the state goes to 0.
                m_active = false;
                m_atEnd = true;
                m_requestedMs = -1;
                if (m_lengthMs > 0)
                    m_timePosMs = m_lengthMs;
                emitPosition();
            }
            break;
        // The display size once known; until then (and while the video output is being
        // replaced) the size read when the clip opened stays.
        case PropWidth:
            if (has)
                m_size.setWidth(int(*static_cast<int64_t *>(property->data)));
            break;
        case PropHeight:
            if (has)
                m_size.setHeight(int(*static_cast<int64_t *>(property->data)));
            break;
        case PropTitle:
            m_title = has ? QString::fromUtf8(*static_cast<char **>(property->data)) : QString();
            break;
        }
        updateState();
        break;
    }
    case MPV_EVENT_FILE_LOADED: {
        m_loading = false;
        m_loaded = true;
        if (m_startMs >= 0) {
            seekTo(m_startMs);
            m_startMs = -1;
        }
        updateState();
        // Whoever handles clip_opened asks for the picture size at once; the display size comes
        // later, once the first picture is decoded, so the container's size answers until then.
        // It is asked for without waiting for mpv's core, and the clip counts as opened when it
        // has come.
        if (m_size.width() < 2 || m_size.height() < 2) {
            m_demuxSize = QSize();
            m_demuxRepliesDue = 2;
            m_session->requestInt("current-tracks/video/demux-w", m_openSerial * 2);
            m_session->requestInt("current-tracks/video/demux-h", m_openSerial * 2 + 1);
        } else {
            finishOpening();
        }
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        // Replies for an earlier clip are stale.
        if (m_demuxRepliesDue == 0 || event.reply_userdata / 2 != m_openSerial)
            break;
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        const int value = event.error >= 0 && property->format == MPV_FORMAT_INT64
            ? int(*static_cast<int64_t *>(property->data))
            : 0;
        if (event.reply_userdata % 2 == 0)
            m_demuxSize.setWidth(value);
        else
            m_demuxSize.setHeight(value);
        if (--m_demuxRepliesDue == 0) {
            if (m_size.width() < 2 || m_size.height() < 2)
                m_size = m_demuxSize;
            finishOpening();
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_PLAYBACK_RESTART:
        switch (m_seek->onEvent(event)) {
        case MpvSeekTracker::Outcome::Failed:
            m_requestedMs = -1;
            break;
        case MpvSeekTracker::Outcome::Restarted:
            updateState();
            break;
        case MpvSeekTracker::Outcome::None:
            break;
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            m_lastError = QStringLiteral("cannot play %1: %2").arg(m_source, MpvSession::errorText(end->error));
            m_loading = false;
            m_loaded = false;
            m_active = false;
            m_startMs = -1;
            m_seek->cancelUnpause();
            updateState();
        } else if (end->reason == MPV_END_FILE_REASON_EOF && !m_loading) {
            m_loaded = false;
            m_active = false;
            updateState();
        }
        break;
    }
    default:
        break;
    }
}

void MpvClipPlayer::updateState()
{
    int state = Stopped;
    if (m_loading)
        state = Contacting;
    else if (!m_loaded || !m_active)
        state = Stopped;
    else if (m_buffering)
        state = Buffering;
    else if (m_seeking || (m_seek->inFlight() && !m_paused))
        state = Seeking;
    else if (m_paused)
        state = Paused;
    else
        state = Playing;
    if (state != Playing)
        m_tick.stop();
    else if (!m_tick.isActive())
        m_tick.start();
    if (state == m_state)
        return;
    const int old = m_state;
    m_state = state;
    emit clip_state_changed(old, state);
}

void MpvClipPlayer::emitPosition()
{
    m_sinceLastPosition.restart();
    emit clip_position_changed(clip_get_position(), m_lengthMs);
}

void MpvClipPlayer::onTick()
{
    if (loopActive() || m_sinceLastPosition.elapsed() >= MaxPositionGapMs)
        emitPosition();
}

void MpvClipPlayer::anchorLoopClock(qint32 positionMs)
{
    m_anchorMs = positionMs;
    m_anchorClock.start();
}

qint32 MpvClipPlayer::loopClockPosition() const
{
    const qint64 linear = m_anchorMs + m_anchorClock.elapsed() * m_speedTenths / NormalSpeedTenths;
    // mpv jumps back to the start when playback reaches the end from before it.
    if (m_anchorMs < m_loopEndMs && linear >= m_loopEndMs)
        return qint32(m_loopStartMs + (linear - m_loopEndMs) % (m_loopEndMs - m_loopStartMs));
    return qint32(qMin<qint64>(linear, m_lengthMs > 0 ? m_lengthMs : linear));
}

void MpvClipPlayer::finishOpening()
{
    updateState();
    const QString name = m_title.isEmpty() ? QFileInfo(m_source).fileName() : m_title;
    emit clip_opened(name, m_source);
}

} // namespace lirra::media

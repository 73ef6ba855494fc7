#include "core/repeater/loaded_clip.h"

namespace lirra {

LoadedClip::LoadedClip(ClipPlayer &player, std::function<qint32()> restartMs, QObject *parent)
    : QObject(parent), m_player(player), m_restartMs(std::move(restartMs))
{
    connect(&m_player, &ClipPlayer::clip_opened, this, [this] { advance(Event::PlayerOpened); });
    connect(&m_player, &ClipPlayer::clip_state_changed, this, [this] { advance(Event::PlayerState); });
    connect(&m_player, &ClipPlayer::clip_position_changed, this, [this](qint32 positionMs, qint32 lengthMs) {
        advance(Event::PlayerPosition);
        emit positionChanged(positionMs, lengthMs);
    });
}

void LoadedClip::load(qsizetype lesson, const QString &source, qint32 startMs, bool play)
{
    m_lesson = lesson;
    park(source, startMs, play);
}

void LoadedClip::endNow()
{
    if (!isOpen())
        return;
    enter(State::Ended);
    park(m_source, m_restartMs(), false);
}

void LoadedClip::park(const QString &source, qint32 startMs, bool play)
{
    m_source = source;
    m_knownLengthMs = 0;
    // Entered before the player is called: its reports may come inside the calls.
    enter(State::Opening);
    m_player.clip_clear_loop();
    m_player.clip_set_source(source);
    m_player.clip_set_position(startMs);
    // Played and paused at once, the clip waits at startMs ready to go on.
    m_player.clip_play();
    if (!play)
        m_player.clip_pause();
    // A player that knows the length at once has nothing more to report.
    advance(Event::Loaded);
}

void LoadedClip::advance(Event event)
{
    Q_UNUSED(event);
    const int playerState = m_player.clip_get_state();
    const qint32 lengthMs = m_player.clip_get_length();
    switch (m_state) {
    case State::Empty:
    case State::Failed:
    case State::Ended:
        break;
    case State::Opening:
        if (playerState == ClipPlayer::Stopped && !m_player.lastError().isEmpty()) {
            enter(State::Failed);
            emit failed(m_source, m_player.lastError());
        } else if (playerState != ClipPlayer::Contacting && lengthMs > 0) {
            m_knownLengthMs = lengthMs;
            enter(playerState == ClipPlayer::Playing ? State::Playing : State::Ready);
            emit opened();
        }
        break;
    case State::Ready:
    case State::Playing:
        if (playerState == ClipPlayer::Stopped && m_state == State::Playing) {
            // Ran to its end: loaded again and parked, paused, at the selection's start.
            enter(State::Ended);
            updatePlayButton();
            park(m_source, m_restartMs(), false);
            return;
        }
        // A seek or a fill on its way to playing counts as playing: a clip that runs out before
        // the player reported playing again (quick steps near the end) has ended all the same.
        if (ClipPlayer::countsAsPlaying(playerState))
            enter(State::Playing);
        else if (playerState == ClipPlayer::Paused)
            enter(State::Ready);
        if (lengthMs > 0 && lengthMs != m_knownLengthMs) {
            m_knownLengthMs = lengthMs;
            emit lengthChanged();
        }
        break;
    }
    updatePlayButton();
}

void LoadedClip::enter(State state)
{
    m_state = state;
}

void LoadedClip::updatePlayButton()
{
    const bool down = ClipPlayer::countsAsPlaying(m_player.clip_get_state());
    if (down == m_playButtonDown)
        return;
    m_playButtonDown = down;
    emit playButtonChanged(down);
}

} // namespace lirra

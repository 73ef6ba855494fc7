#pragma once
// A clip player that records the calls made on it and changes state only as told. As the real
// player, it reports clip_opened for every source it is given: at once, or, with `delayReplies`,
// only at deliverOpened() (the state is Contacting meanwhile, and play and pause only say what
// to do once open). A source in `unplayable` fails instead: the state goes to Stopped, lastError()
// says why and play does nothing until another source. With `delaySeeks`, a seek of an open clip
// stays on its way until landSeek(), as the real player's: the position is the one asked for,
// play and pause only say what to do once it landed (the state is Seeking when it is to play),
// and toggle_pause does nothing meanwhile. The test emits clip_position_changed itself or uses
// the helpers below.

#include "core/media/clip_player.h"

#include <QFileInfo>
#include <QStringList>

#include <utility>

namespace lirra::test {

class FakeClipPlayer : public ClipPlayer {
public:
    using ClipPlayer::ClipPlayer;

    void clip_set_source(const QString &source) override
    {
        calls << "set_source " + source;
        m_source = source;
        error.clear();
        m_open = !source.isEmpty() && !unplayable.contains(source);
        m_seekPending = false;
        if (m_open && delayReplies) {
            m_opening = true;
            m_playWhenOpen = false;
            setState(Contacting);
            return;
        }
        if (m_open) {
            emit clip_opened(QFileInfo(source).fileName(), source);
            return;
        }
        if (!source.isEmpty())
            error = QStringLiteral("cannot play ") + source;
        setState(Stopped);
    }
    QString clip_get_source() const override { return m_source; }
    void clip_play() override
    {
        calls << QStringLiteral("play");
        if (m_seekPending) {
            m_playWhenLanded = true;
            setState(Seeking);
        } else if (m_opening)
            m_playWhenOpen = true;
        else if (m_open)
            setState(Playing);
    }
    void clip_toggle_pause() override
    {
        calls << QStringLiteral("toggle_pause");
        if (m_state == Playing)
            setState(Paused);
        else if (m_state == Paused)
            setState(Playing);
    }
    void clip_pause() override
    {
        calls << QStringLiteral("pause");
        if (m_seekPending) {
            m_playWhenLanded = false;
            setState(Paused);
        } else if (m_opening)
            m_playWhenOpen = false;
        else if (m_open)
            setState(Paused);
    }
    void clip_stop() override
    {
        calls << QStringLiteral("stop");
        m_positionMs = 0;
        m_seekPending = false;
        setState(Stopped);
    }
    qint32 clip_get_position() const override { return m_positionMs; }
    void clip_set_position(qint32 positionMs) override
    {
        calls << QStringLiteral("set_position %1").arg(positionMs);
        m_positionMs = positionMs;
        if (delaySeeks && m_open && !m_opening && (m_state == Playing || m_state == Paused || m_state == Seeking)) {
            if (!m_seekPending)
                m_playWhenLanded = m_state != Paused;
            m_seekPending = true;
        }
    }
    qint32 clip_get_length() const override { return lengthMs; }
    int clip_get_state() const override { return m_state; }
    QSize clip_get_size() const override { return size; }
    void clip_set_loop(qint32 startMs, qint32 endMs) override
    {
        calls << QStringLiteral("set_loop %1 %2").arg(startMs).arg(endMs);
        loopStartMs = startMs;
        loopEndMs = endMs;
    }
    void clip_clear_loop() override { calls << QStringLiteral("clear_loop"); loopStartMs = loopEndMs = -1; }
    QString lastError() const override { return error; }
    void clip_set_speed(double value) override { speed = value; }
    double clip_get_speed() const override { return speed; }

    // Test controls.
    void setState(int state)
    {
        const int old = m_state;
        m_state = state;
        if (old != state)
            emit clip_state_changed(old, state);
    }
    // The delayed answer to the last clip_set_source: the clip plays or waits as told meanwhile,
    // then clip_opened comes.
    void deliverOpened()
    {
        if (!m_opening)
            return;
        m_opening = false;
        setState(m_playWhenOpen ? Playing : Paused);
        emit clip_opened(QFileInfo(m_source).fileName(), m_source);
    }
    // The seek on its way lands: the clip plays or waits as it was told meanwhile.
    void landSeek()
    {
        if (!std::exchange(m_seekPending, false))
            return;
        setState(m_playWhenLanded ? Playing : Paused);
        emit clip_position_changed(m_positionMs, lengthMs);
    }
    // Moves the position and reports it as playback would.
    void advanceTo(qint32 positionMs)
    {
        m_positionMs = positionMs;
        emit clip_position_changed(positionMs, lengthMs);
    }

    QStringList calls;
    double speed = 1.0;
    qint32 lengthMs = 0;
    QSize size;
    qint32 loopStartMs = -1;
    qint32 loopEndMs = -1;
    QString error;
    QStringList unplayable;
    bool delayReplies = false;
    bool delaySeeks = false;

private:
    bool m_open = false;
    bool m_opening = false;
    bool m_playWhenOpen = false;
    bool m_seekPending = false;
    bool m_playWhenLanded = false;
    QString m_source;
    qint32 m_positionMs = 0;
    int m_state = Stopped;
};

} // namespace lirra::test

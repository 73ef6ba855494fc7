#pragma once
// The seeks of one mpv player, from the request until playback restarts after it: the restart
// that counts is the first after the reply to the latest seek command. Playback that was asked
// for while a seek was on its way starts only once the seek has landed (or failed), so that no
// moment of the old position is heard.

#include <QStringList>
#include <functional>

struct mpv_event;

namespace lirra::media {

class MpvSession;

class MpvSeekTracker {
public:
    enum class Outcome {
        None,
        Restarted, // playback restarted after the reply to the latest seek
        Failed,    // mpv refused the latest seek: there is nothing to wait for
    };

    // wantsPlay tells, when a seek lands, whether the player still wants to play.
    MpvSeekTracker(MpvSession &session, std::function<bool()> wantsPlay);

    // An exact seek to the sample at positionMs.
    void seekExactly(qint32 positionMs);
    // A command that moves the position as a seek does (a file loaded again from a start).
    void commandAsSeek(const QStringList &arguments);

    // From a seek's request until playback restarts after it (or mpv refuses it).
    bool inFlight() const { return m_inFlight; }

    // Unpause once the seek on its way (or the next one, when none is yet) has landed.
    void unpauseWhenLanded() { m_unpauseWhenLanded = true; }
    void cancelUnpause() { m_unpauseWhenLanded = false; }

    // Called with every event of the session; unpauses mpv when a waiting play may start.
    Outcome onEvent(const mpv_event &event);

private:
    void startDeferredPlay();

    MpvSession &m_session;
    std::function<bool()> m_wantsPlay;
    quint64 m_seekId = 0;
    bool m_inFlight = false;
    bool m_replied = false;
    bool m_unpauseWhenLanded = false;
};

} // namespace lirra::media

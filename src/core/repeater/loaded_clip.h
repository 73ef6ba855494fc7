#pragma once
// The clip of the shown lesson in the main player, as one explicit state. Every transition is made
// in advance(), from the player's events and from load():
//
//   Empty ──load──▶ Opening ──length known──▶ Ready ◀──▶ Playing ──ran to its end──▶ Ended
//                    ▲  │                                                              │
//                    │  └──the player stopped with an error──▶ Failed                  │
//                    └────────────── reloaded, parked at restartMs(), paused ◀─────────┘
//
// A clip plays once open only when its load asked for it; the reload at its end is parked and
// paused, so a clip never starts again by itself however often the player reports it opened.
// "Open" (Ready or Playing) means the player knows the length: markers and the repeat range may
// be laid. Playing is whatever ClipPlayer::countsAsPlaying says (a seek or a fill on its way to
// playing included); the 播放 button follows that alone.

#include "core/media/clip_player.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <limits>

namespace lirra {

class LoadedClip : public QObject {
    Q_OBJECT
public:
    enum class State { Empty, Opening, Ready, Playing, Ended, Failed };

    // `restartMs` names where a clip that ran to its end is parked again (the selected sentence's
    // start, or 0).
    LoadedClip(ClipPlayer &player, std::function<qint32()> restartMs, QObject *parent = nullptr);

    // A position for the player: negative becomes 0, past the 32-bit range its end.
    static qint32 clampedMs(qint64 ms) { return qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max())); }

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Ready || m_state == State::Playing; }
    // What the player was given for the loaded lesson; empty before the first load.
    const QString &source() const { return m_source; }
    // The lesson (a record position) whose media is in the player; -1 before the first load.
    qsizetype lesson() const { return m_lesson; }
    // `shownLesson` when its media is the one in the player, else -1.
    qsizetype ifLoaded(qsizetype shownLesson) const { return shownLesson >= 0 && shownLesson == m_lesson ? shownLesson : -1; }
    bool playButtonDown() const { return m_playButtonDown; }

    // Gives the player `lesson`'s `source` parked at startMs; it plays at once when `play`, else
    // it waits paused.
    void load(qsizetype lesson, const QString &source, qint32 startMs, bool play);
    // The learner stepped past the end: an open clip ends as when it plays to its end.
    void endNow();

signals:
    // The clip's length became known after a load or a reload (markers and the repeat range).
    void opened();
    // The length changed while the clip was open.
    void lengthChanged();
    // The player could not open the source: the lesson keeps it, nothing plays.
    void failed(const QString &source, const QString &reason);
    void playButtonChanged(bool down);
    // The player's position report, after this class has taken it into account.
    void positionChanged(qint32 positionMs, qint32 lengthMs);

private:
    enum class Event { Loaded, PlayerOpened, PlayerState, PlayerPosition };
    void advance(Event event);
    void park(const QString &source, qint32 startMs, bool play);
    void enter(State state);
    void updatePlayButton();

    ClipPlayer &m_player;
    std::function<qint32()> m_restartMs;
    State m_state = State::Empty;
    QString m_source;
    qsizetype m_lesson = -1;
    qint32 m_knownLengthMs = 0;
    bool m_playButtonDown = false;
};

} // namespace lirra

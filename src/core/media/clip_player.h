#pragma once
// The clip player: plays one sound or video clip and reports its position and state.
// Events arrive on the thread that owns the object (the user-interface thread). A failing call
// has no effect; the reason is kept in lastError() for the log and for tests, never shown.

#include <QObject>
#include <QSize>
#include <QString>

namespace lirra {

class ClipPlayer : public QObject {
    Q_OBJECT
public:
    // The state numbers the callers compare against.
    enum State { Stopped = 0, Contacting = 1, Buffering = 2, Playing = 3, Paused = 4, Seeking = 5 };

    using QObject::QObject;

    // The one rule for "playing" (the 播放 button, the video window's button, F8): the player
    // plays, fills its buffer or seeks on its way to playing.
    static bool countsAsPlaying(int state) { return state == Buffering || state == Playing || state == Seeking; }

    // Loads the clip (a file path or an address); playback starts with clip_play. An empty
    // source closes the current clip.
    virtual void clip_set_source(const QString &source) = 0;
    virtual QString clip_get_source() const = 0;
    // Starts, or resumes from pause.
    virtual void clip_play() = 0;
    // While playing: pauses; while paused: resumes.
    virtual void clip_toggle_pause() = 0;
    virtual void clip_pause() = 0;
    // Stops; the state becomes Stopped and the position returns to 0.
    virtual void clip_stop() = 0;
    virtual qint32 clip_get_position() const = 0;
    // Exact seek; playback goes on from the new position in the state it had.
    virtual void clip_set_position(qint32 positionMs) = 0;
    // Valid once clip_opened has come; 0 before.
    virtual qint32 clip_get_length() const = 0;
    virtual int clip_get_state() const = 0;
    // Picture size in pixels; a width or height below 2 means no picture.
    virtual QSize clip_get_size() const = 0;
    // Repeats [startMs, endMs) sample-exactly and without a gap until clip_clear_loop; position
    // events go on meanwhile. endMs <= startMs clears the loop.
    virtual void clip_set_loop(qint32 startMs, qint32 endMs) = 0;
    virtual void clip_clear_loop() = 0;
    // Playback speed, 0.5 to 2.0 (other values are brought into that range), with the pitch kept.
    // Positions, the length, seeks and the repeat range stay in media time at every speed. A
    // player that cannot change its speed plays at 1.0.
    virtual void clip_set_speed(double speed) { Q_UNUSED(speed); }
    virtual double clip_get_speed() const { return 1.0; }

    // The text of the last failure, empty when the last call that can fail succeeded.
    virtual QString lastError() const = 0;

signals:
    // A new clip is open: its name (title or file name) and its address (the source).
    void clip_opened(const QString &name, const QString &address);
    // Repeatedly while playing (at least 10 times a second) and after every seek.
    void clip_position_changed(qint32 positionMs, qint32 lengthMs);
    // Every change of clip_get_state, including to Stopped at the end of the clip or on an error.
    void clip_state_changed(int oldState, int newState);
};

} // namespace lirra

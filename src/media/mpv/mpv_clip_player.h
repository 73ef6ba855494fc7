#pragma once
// The clip player over libmpv. States: 1 while the clip loads, 0 once loaded until clip_play,
// 3 playing, 4 paused, 5 seeking, 2 waiting for the network cache, 0 after clip_stop, at the end
// of the clip and after a failure. Without an attached video surface, pictures go nowhere.

#include "core/media/clip_player.h"
#include "core/media/playback_speed.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTimer>
#include <memory>

struct mpv_event;

namespace lirra::media {

class MpvSeekTracker;
class MpvSession;

class MpvClipPlayer : public ClipPlayer {
    Q_OBJECT
public:
    // extraOptions are mpv options that override the defaults (tests use {"ao", "null"},
    // {"ao-null-untimed", "yes"}; the repeat benchmark {"ao", "pcm"}, {"ao-pcm-file", path}).
    explicit MpvClipPlayer(const QMap<QString, QString> &extraOptions = {}, QObject *parent = nullptr);
    ~MpvClipPlayer() override;

    void clip_set_source(const QString &source) override;
    QString clip_get_source() const override { return m_source; }
    void clip_play() override;
    void clip_toggle_pause() override;
    void clip_pause() override;
    void clip_stop() override;
    qint32 clip_get_position() const override;
    void clip_set_position(qint32 positionMs) override;
    qint32 clip_get_length() const override { return m_lengthMs; }
    int clip_get_state() const override { return m_state; }
    QSize clip_get_size() const override { return m_size; }
    void clip_set_loop(qint32 startMs, qint32 endMs) override;
    void clip_clear_loop() override;
    void clip_set_speed(double speed) override;
    double clip_get_speed() const override { return speedOfTenths(m_speedTenths); }
    QString lastError() const override { return m_lastError; }

    // The session, for a video surface to attach its render context to.
    MpvSession *session() const { return m_session; }

private:
    void onEvent(const mpv_event &event);
    void seekTo(qint32 positionMs);
    void updateState();
    void emitPosition();
    void onTick();
    bool loopActive() const { return m_loopStartMs >= 0 && m_loopEndMs > m_loopStartMs; }
    bool running() const { return m_loaded && m_active && !m_paused; }
    // While a repeat range is set, mpv's time-pos runs behind the ear by its output buffer after
    // every wrap, so the position is kept by a clock anchored at the last known position; the
    // clock runs at the playback speed, so that it tells media time.
    void anchorLoopClock(qint32 positionMs);
    qint32 loopClockPosition() const;

    MpvSession *m_session = nullptr;
    std::unique_ptr<MpvSeekTracker> m_seek;
    QString m_source;
    QString m_lastError;
    QString m_title;
    int m_state = Stopped;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_active = false; // clip_play was called and neither stop nor the end has come since
    bool m_paused = true; // only this object pauses mpv (keep-open's pause at the end is the end)
    bool m_atEnd = false; // the end was reached; mpv's late position reports are stale
    bool m_seeking = false;
    bool m_buffering = false;
    qint32 m_timePosMs = 0;
    qint32 m_lengthMs = 0;
    qint32 m_requestedMs = -1; // the seek target, the truth until playback has moved from it
    qint32 m_startMs = -1;     // a seek asked for while the clip was loading
    qint32 m_loopStartMs = -1;
    qint32 m_loopEndMs = -1;
    qint32 m_anchorMs = 0;
    int m_speedTenths = NormalSpeedTenths;
    QElapsedTimer m_anchorClock;
    QSize m_size;
    QTimer m_tick;
    QElapsedTimer m_sinceLastPosition;
};

} // namespace lirra::media

#pragma once
// The picture of one mpv player. mpv draws it through its render API on a thread of its own
// (MpvRenderWorker, with an OpenGL context that shares nothing with the window); this widget
// only paints the finished pictures, so the user-interface thread never waits for mpv, not even
// while mpv prepares its first picture.
//
// From the first show of the surface until it is destroyed the player's video output is mpv's
// render API; before that, and when the surface cannot draw, the player has no video output
// (vo=null) and plays sound only. One surface per player: a second surface for the same player
// stays black and keeps the reason in lastError(). The player may die first: the surface then
// lets go of it and stays black.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace lirra::media {

class MpvRenderWorker;
class MpvSession;

class MpvVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit MpvVideoSurface(MpvSession *session, QWidget *parent = nullptr);
    ~MpvVideoSurface() override;

    // True while pictures of the player reach this surface.
    bool isAttached() const { return m_attached; }
    const QString &lastError() const { return m_lastError; }
    // What the surface shows now, at its size: black before the first picture and without a player.
    QImage grabFramebuffer() const;

signals:
    // A new picture has been painted.
    void frameDrawn();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize targetSize() const;
    // Frees mpv's render context and returns the player to vo=null.
    void detach();

    QPointer<MpvSession> m_session;
    std::unique_ptr<MpvRenderWorker> m_worker;
    bool m_attached = false;
    quint64 m_paintedSerial = 0;
    QString m_lastError;
};

} // namespace lirra::media

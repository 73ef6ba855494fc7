#pragma once
// The picture of one mpv player, drawn through mpv's render API into an OpenGL widget.
//
// While the surface is shown (its OpenGL context exists) the player's video output is mpv's
// render API; before that, after the surface is destroyed and when its context goes away, the
// player has no video output (vo=null) and plays sound only. One surface per player: a second
// surface for the same player stays black and keeps the reason in lastError().
// The player may die first: the surface then lets go of it and stays black.

#include <QOpenGLWidget>
#include <QPointer>
#include <QString>

struct mpv_render_context;

namespace lirra::media {

class MpvSession;

class MpvVideoSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit MpvVideoSurface(MpvSession *session, QWidget *parent = nullptr);
    ~MpvVideoSurface() override;

    // True while pictures of the player reach this surface.
    bool isAttached() const { return m_renderer != nullptr; }
    const QString &lastError() const { return m_lastError; }

signals:
    // A new picture has been drawn (after the widget's frame was swapped).
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    // Called by mpv from any thread when a new picture is ready.
    static void onRendererUpdate(void *context);
    void onUpdateRequested();
    // Frees the render context (the context must be current or about to go) and returns the
    // player to vo=null.
    void detach();

    QPointer<MpvSession> m_session;
    mpv_render_context *m_renderer = nullptr;
    bool m_pictureDrawn = false;
    QString m_lastError;
};

} // namespace lirra::media

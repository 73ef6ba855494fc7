#pragma once
// Draws the pictures of one mpv player on a thread of its own, in an OpenGL context of its own
// that shares nothing with any window, and hands each finished picture over as an image. So
// nothing mpv does while drawing (compiling its shaders for the first picture, uploading a
// picture, waiting for its core) holds up the user-interface thread, which only paints images.
//
// Made, attached, detached and destroyed on the user-interface thread; everything that touches
// mpv's render context or the OpenGL context runs on the worker's thread.

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
struct mpv_handle;
struct mpv_render_context;

namespace lirra::media {

class MpvRenderWorker : public QObject {
    Q_OBJECT
public:
    MpvRenderWorker();
    ~MpvRenderWorker() override; // detaches and stops the thread

    // Creates mpv's render context for handle on the worker's thread, without waiting; attached()
    // or failed() follows. handle must stay alive until detach() has returned.
    void attach(mpv_handle *handle);
    // Frees mpv's render context on the worker's thread and waits for it: from then on mpv calls
    // back no more and no picture changes.
    void detach();

    // The size to draw pictures at, in device pixels; the current picture is drawn again at it.
    void setTargetSize(const QSize &size);

    struct Picture {
        QImage image; // null while there is none
        quint64 serial = 0; // grows with every new picture
    };
    // The latest finished picture.
    Picture latest() const;

signals:
    // Emitted on the worker's thread; connect with a queued connection.
    void attached();
    void failed(const QString &reason);
    void pictureReady();

private:
    static void onUpdate(void *self);
    void attachHere(mpv_handle *handle);
    void detachHere();
    // force: draw the current picture again even when mpv has no new one (a new size).
    void render(bool force);

    QThread m_thread;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context; // lives on the worker's thread
    // Used on the worker's thread only.
    mpv_render_context *m_renderer = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;

    mutable QMutex m_lock; // guards what follows
    QSize m_targetSize{1, 1};
    Picture m_latest;
};

} // namespace lirra::media

/*
 * Runs mpv's render API on a private thread with its own offscreen OpenGL context and publishes
 * each finished frame as an image. The user-interface thread calls attach, setTargetSize, latest
 * and detach. Every piece of work those calls trigger is posted to the context object, so it runs
 * on the worker's thread. mpv's update callback also only posts a render there. Rendering draws
 * into a framebuffer object, reads it back into a QImage, and stores it with a rising serial under
 * the mutex that latest() takes.
 */
#include "media/mpv/mpv_render_worker.h"

#include "media/mpv/mpv_session.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace lirra::media {

namespace {

// mpv resolves its OpenGL functions through this while creating the render context; it asks
// whichever context is current on the calling thread (the worker's, made current in attachHere)
// and yields null when none is.
void *getProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

} // namespace

MpvRenderWorker::MpvRenderWorker()
{
    // Both are made on the user-interface thread, as Qt asks; the context then moves to the
    // worker's thread and every call into it runs there (invoked on the context object).
    const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    m_context->create();
    m_thread.setObjectName(QStringLiteral("mpv pictures"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

MpvRenderWorker::~MpvRenderWorker()
{
    detach();
    // moveToThread may only be called from the thread the object lives on, so the context is sent
    // home from inside the worker thread, and blocking makes it arrive before the thread stops;
    // the unique_ptr then destroys it on this object's thread.
    QThread *home = thread();
    QMetaObject::invokeMethod(
        m_context.get(), [this, home] { m_context->moveToThread(home); }, Qt::BlockingQueuedConnection);
    // Quitting only after the move matters: the move needs the worker's event loop still running
    // to execute.
    m_thread.quit();
    m_thread.wait();
}

void MpvRenderWorker::attach(mpv_handle *handle)
{
    // Returns at once; the outcome arrives later as attached() or failed(), emitted on the
    // worker's thread.
    QMetaObject::invokeMethod(m_context.get(), [this, handle] { attachHere(handle); }, Qt::QueuedConnection);
}

void MpvRenderWorker::detach()
{
    // A blocking queued call to an object on the caller's own thread would deadlock, so it is sent
    // only while the context still lives on the worker's thread.
    if (m_context->thread() == &m_thread)
        QMetaObject::invokeMethod(m_context.get(), [this] { detachHere(); }, Qt::BlockingQueuedConnection);
}

void MpvRenderWorker::setTargetSize(const QSize &size)
{
    {
        QMutexLocker locker(&m_lock);
        // Sizes are clamped to at least 1x1, e.g. 0x300 becomes 1x300; an unchanged size returns
        // without queuing a redraw.
        if (m_targetSize == size.expandedTo(QSize(1, 1)))
            return;
        m_targetSize = size.expandedTo(QSize(1, 1));
    }
    // Before attach, or after a failed one, this render finds no renderer and returns at once.
    QMetaObject::invokeMethod(m_context.get(), [this] { render(true); }, Qt::QueuedConnection);
}

MpvRenderWorker::Picture MpvRenderWorker::latest() const
{
    QMutexLocker locker(&m_lock);
    return m_latest;
}

void MpvRenderWorker::attachHere(mpv_handle *handle)
{
    if (!m_context->isValid() || !m_context->makeCurrent(m_surface.get())) {
        emit failed(QStringLiteral("the video surface cannot draw: no OpenGL context for its pictures"));
        return;
    }
    mpv_opengl_init_params glParams{getProcAddress, nullptr};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // On failure the pointer is reset so render and detachHere treat the worker as unattached.
    const int rc = mpv_render_context_create(&m_renderer, handle, params);
    if (rc < 0) {
        m_renderer = nullptr;
        m_context->doneCurrent();
        emit failed(QStringLiteral("the video surface cannot draw: %1").arg(MpvSession::errorText(rc)));
        return;
    }
    // mpv may call this from any of its threads, so onUpdate only posts work and never draws
    // itself.
    mpv_render_context_set_update_callback(m_renderer, &MpvRenderWorker::onUpdate, this);
    emit attached();
}

void MpvRenderWorker::detachHere()
{
    if (!m_renderer)
        return;
    m_context->makeCurrent(m_surface.get());
    // After this returns mpv calls onUpdate no more; a render still queued finds no renderer.
    mpv_render_context_free(m_renderer);
    m_renderer = nullptr;
    m_framebuffer.reset();
    m_context->doneCurrent();
    QMutexLocker locker(&m_lock);
    m_latest.image = QImage();
}

void MpvRenderWorker::onUpdate(void *self)
{
    auto *worker = static_cast<MpvRenderWorker *>(self);
    // Each update from mpv becomes one queued render(false) on the context's thread, where the GL
    // context can be made current.
    QMetaObject::invokeMethod(worker->m_context.get(), [worker] { worker->render(false); }, Qt::QueuedConnection);
}

void MpvRenderWorker::render(bool force)
{
    if (!m_renderer || !m_context->makeCurrent(m_surface.get()))
        return;
    // Asking mpv for its update flags also lets it process pending work; only the frame flag means
    // a new picture.
    const bool newPicture = mpv_render_context_update(m_renderer) & MPV_RENDER_UPDATE_FRAME;
    // A forced redraw needs an earlier framebuffer, so a resize before the first frame draws
    // nothing and waits for mpv's first update.
    if (!newPicture && !(force && m_framebuffer))
        return;
    QSize size;
    {
        QMutexLocker locker(&m_lock);
        size = m_targetSize;
    }
    // The buffer is recreated only when the size changed, e.g. 640x360 to 1280x720; otherwise it
    // is reused.
    if (!m_framebuffer || m_framebuffer->size() != size)
        m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(size);
    mpv_opengl_fbo fbo{int(m_framebuffer->handle()), size.width(), size.height(), 0};
    // Drawn as into a window's framebuffer; toImage() turns that the right way up.
    int flipY = 1;
    // Never wait for a picture's display time: the next one is queued behind this call.
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_renderer, params);
    QImage image = m_framebuffer->toImage();
    // Reported after the pixels were read back, so mpv counts the frame as presented only once it
    // is in the image.
    mpv_render_context_report_swap(m_renderer);
    {
        QMutexLocker locker(&m_lock);
        m_latest.image = std::move(image);
        // Image and serial change under one lock, so latest() never pairs a new image with an old
        // serial.
        ++m_latest.serial;
    }
    emit pictureReady();
}

} // namespace lirra::media

#include "media/mpv/mpv_video_surface.h"

#include "media/mpv/mpv_session.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace lirra::media {

namespace {

void *getProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

} // namespace

MpvVideoSurface::MpvVideoSurface(MpvSession *session, QWidget *parent)
    : QOpenGLWidget(parent), m_session(session)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_session)
        // The render context must go before the mpv handle it belongs to.
        connect(m_session, &MpvSession::aboutToTerminate, this,
                [this] {
                    if (m_renderer) {
                        makeCurrent();
                        detach();
                        doneCurrent();
                    }
                    m_session = nullptr;
                },
                Qt::DirectConnection);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_renderer)
            mpv_render_context_report_swap(m_renderer);
        if (m_pictureDrawn) {
            m_pictureDrawn = false;
            emit frameDrawn();
        }
    });
}

MpvVideoSurface::~MpvVideoSurface()
{
    if (m_renderer) {
        makeCurrent();
        detach();
        doneCurrent();
    }
}

void MpvVideoSurface::initializeGL()
{
    // A new context (first show, or a move to another window): its resources die with the old
    // one, so the renderer goes with it and comes back here.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            [this] {
                if (m_renderer) {
                    makeCurrent();
                    detach();
                    doneCurrent();
                }
            },
            Qt::DirectConnection);
    if (!m_session || !m_session->isValid()) {
        m_lastError = QStringLiteral("no player to show");
        return;
    }
    mpv_opengl_init_params glParams{getProcAddress, nullptr};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpv_render_context_create(&m_renderer, m_session->handle(), params);
    if (rc < 0) {
        m_renderer = nullptr;
        m_lastError = QStringLiteral("the video surface cannot draw: %1").arg(MpvSession::errorText(rc));
        return;
    }
    m_lastError.clear();
    mpv_render_context_set_update_callback(m_renderer, &MpvVideoSurface::onRendererUpdate, this);
    m_session->setString("vo", QStringLiteral("libmpv"));
}

void MpvVideoSurface::paintGL()
{
    if (!m_renderer) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), qRound(width() * ratio), qRound(height() * ratio), 0};
    int flipY = 1;
    // Never wait for a frame's display time here: this runs on the user-interface thread.
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_renderer, params);
    m_pictureDrawn = true;
}

void MpvVideoSurface::onRendererUpdate(void *context)
{
    auto *surface = static_cast<MpvVideoSurface *>(context);
    QMetaObject::invokeMethod(surface, &MpvVideoSurface::onUpdateRequested, Qt::QueuedConnection);
}

void MpvVideoSurface::onUpdateRequested()
{
    if (m_renderer && (mpv_render_context_update(m_renderer) & MPV_RENDER_UPDATE_FRAME))
        update();
}

void MpvVideoSurface::detach()
{
    // After this returns mpv calls onRendererUpdate no more; a queued call that is still on its
    // way finds no renderer.
    mpv_render_context_free(m_renderer);
    m_renderer = nullptr;
    if (m_session)
        m_session->setString("vo", QStringLiteral("null"));
}

} // namespace lirra::media

/*
 * Paints the frames a render worker draws for one mpv session. The worker is made on first show
 * and attached to the session's handle; on success the player's video output switches to libmpv.
 * Resizes pass the size in device pixels on, each pictureReady schedules a repaint, and painting
 * copies the latest picture under the worker's lock. Detaching frees the worker and returns the
 * output to null; it happens on destruction or when the session announces its end.
 */
#include "media/mpv/mpv_video_surface.h"

#include "media/mpv/mpv_render_worker.h"
#include "media/mpv/mpv_session.h"

#include <QPainter>

namespace lirra::media {

MpvVideoSurface::MpvVideoSurface(MpvSession *session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_session)
        // The render context must go before the mpv handle it belongs to.
        connect(m_session, &MpvSession::aboutToTerminate, this,
                [this] {
                    // The direct connection runs this inside the session's destructor while its
                    // handle still lives; clearing m_session keeps later calls off it.
                    detach();
                    m_session = nullptr;
                },
                Qt::DirectConnection);
}

MpvVideoSurface::~MpvVideoSurface()
{
    detach();
}

void MpvVideoSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_worker)
        return;
    if (!m_session || !m_session->isValid()) {
        m_lastError = QStringLiteral("no player to show");
        return;
    }
    // The worker is kept even when attaching fails, so later shows return early instead of
    // retrying, and the reason stays in lastError.
    m_worker = std::make_unique<MpvRenderWorker>();
    m_worker->setTargetSize(targetSize());
    connect(m_worker.get(), &MpvRenderWorker::attached, this,
            [this] {
                // A queued attached() can arrive after detach reset the worker or after the
                // session died.
                if (!m_worker || !m_session)
                    return;
                m_attached = true;
                m_lastError.clear();
                // The output switches only once the render context exists, and goes through the
                // session's ordered command queue.
                m_session->setString("vo", QStringLiteral("libmpv"));
            },
            Qt::QueuedConnection);
    connect(m_worker.get(), &MpvRenderWorker::failed, this, [this](const QString &reason) { m_lastError = reason; },
            Qt::QueuedConnection);
    connect(m_worker.get(), &MpvRenderWorker::pictureReady, this, qOverload<>(&QWidget::update),
            Qt::QueuedConnection);
    m_worker->attach(m_session->handle());
}

void MpvVideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_worker)
        m_worker->setTargetSize(targetSize());
}

QSize MpvVideoSurface::targetSize() const
{
    // For example, 400x300 logical pixels at a ratio of 1.5 give 600x450.
    return size() * devicePixelRatioF();
}

void MpvVideoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const MpvRenderWorker::Picture picture = m_worker ? m_worker->latest() : MpvRenderWorker::Picture{};
    if (picture.image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), picture.image);
    // Repaints of the same picture, e.g. on expose, do not emit again; only a new serial does.
    if (picture.serial != m_paintedSerial) {
        m_paintedSerial = picture.serial;
        emit frameDrawn();
    }
}

QImage MpvVideoSurface::grabFramebuffer() const
{
    QImage shown(size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    const MpvRenderWorker::Picture picture = m_worker ? m_worker->latest() : MpvRenderWorker::Picture{};
    if (!picture.image.isNull()) {
        QPainter painter(&shown);
        painter.drawImage(shown.rect(), picture.image);
    }
    return shown;
}

void MpvVideoSurface::detach()
{
    if (!m_worker)
        return;
    // After this mpv calls back no more; pictures still queued for painting find no worker.
    m_worker->detach();
    m_worker.reset();
    // The output is set back only if this surface switched it and the session still exists.
    if (m_attached && m_session)
        m_session->setString("vo", QStringLiteral("null"));
    m_attached = false;
    update();
}

} // namespace lirra::media

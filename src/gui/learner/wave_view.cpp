/*
 * Renders one waveform view: drawColumns fills a cached image with green columns, setMarks stores
 * the cursor and loop mark, and paintEvent puts the image, the centre line and the marks together.
 * Mouse input is converted to twips and emitted as signals.
 */
#include "gui/learner/wave_view.h"

#include "core/learner/learner_layout.h"

#include <QMouseEvent>
#include <QPainter>

namespace lirra {

namespace {
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
} // namespace

WaveView::WaveView(const QString &objectName, const QString &imageName, const QString &accessibleName, QWidget *parent)
    : QWidget(parent), m_imageName(imageName)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void WaveView::drawColumns(const QList<waveform::WaveColumn> &columns)
{
    // expandedTo(1,1) keeps the image valid when the view has no size yet.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Qt::black);
    QPainter painter(&m_image);
    painter.setPen(Green);
    for (const waveform::WaveColumn &c : columns) {
        // Each column is a vertical line that reaches halfHeightTwips above and below
        // CentreYTwips.
        const int x = toPixels(c.xTwips);
        painter.drawLine(x, toPixels(waveform::CentreYTwips - c.halfHeightTwips), x,
                         toPixels(waveform::CentreYTwips + c.halfHeightTwips));
    }
    painter.end();
    update();
}

void WaveView::setMarks(const waveform::WaveMarks &marks)
{
    // An unchanged value causes no repaint, so repeated cursor updates with the same position are
    // free.
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

void WaveView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
    painter.setPen(Green);
    const int centre = toPixels(waveform::CentreYTwips);
    painter.drawLine(0, centre, width(), centre);
    const int bottom = toPixels(waveform::MarkBottomTwips);
    // A negative cursorX means there is no cursor to draw.
    if (m_marks.cursorX >= 0) {
        painter.setPen(Qt::white);
        const int x = toPixels(m_marks.cursorX);
        painter.drawLine(x, 0, x, bottom);
    }
    if (m_marks.markSet()) {
        painter.setPen(QPen(Yellow, 3));
        const int x = toPixels(m_marks.markX);
        painter.drawLine(x, 0, x, bottom);
    }
}

void WaveView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cached image takes the view's width; the owner draws it again for the new width.
    if (!m_image.isNull() && m_image.size() != size())
        m_image = m_image.scaled(size().expandedTo(QSize(1, 1)));
}

void WaveView::mousePressEvent(QMouseEvent *event)
{
    // Pixels become twips by multiplying by TwipsPerPixel after dropping the fraction, e.g. x 10.6
    // becomes 10 * TwipsPerPixel.
    emit pressed(event->button() == Qt::RightButton, int(event->position().x()) * TwipsPerPixel);
}

void WaveView::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}

} // namespace lirra

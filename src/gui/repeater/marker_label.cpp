/*
 * Draws one breakpoint marker and turns its mouse events into signals that carry the marker's
 * number. Drag offsets are converted from pixels to twips.
 */
#include "gui/repeater/marker_label.h"

#include "core/common/twips.h"

#include <QMouseEvent>

namespace lirra::gui {

MarkerLabel::MarkerLabel(int number, QWidget *parent) : QLabel(parent), m_number(number)
{
    setObjectName(QStringLiteral("Label2(%1)").arg(number));
    setAccessibleName(QStringLiteral("断点%1").arg(number));
    setCursor(Qt::SizeHorCursor);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    setSelectedColour(false);
}

void MarkerLabel::setSelectedColour(bool selected)
{
    // m_colour starts at -1, so the first call, made from the constructor, always sets the
    // palette; later calls with an unchanged colour do nothing.
    const int colour = selected ? 1 : 0;
    if (colour == m_colour)
        return;
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, selected ? Qt::red : Qt::yellow);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void MarkerLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so the press stays with the marker and does not reach its parent.
    event->accept();
    emit pressed(m_number);
}

void MarkerLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Only moves made while the left button is held are reported, converted from pixels to twips
    // by TwipsPerPixel.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(m_number, event->position().x() * TwipsPerPixel);
}

void MarkerLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released(m_number);
}

} // namespace lirra::gui

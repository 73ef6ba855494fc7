/*
 * Draws the toolbar's frame lines at pixel positions set by setLines, over the toolbar, without
 * taking any mouse input.
 */
#include "gui/learner/toolbar_frame_lines.h"

#include <QPainter>

namespace lirra {

ToolbarFrameLines::ToolbarFrameLines(QWidget *toolbar) : QWidget(toolbar)
{
    setObjectName(QStringLiteral("ToolbarLines"));
    setAccessibleName(QStringLiteral("工具栏边框"));
    // Clicks pass through to the toolbar controls underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ToolbarFrameLines::setLines(const std::array<int, 3> &rightEnds, const std::array<int, 2> &edges)
{
    m_rightEnds = rightEnds;
    m_edges = edges;
    update();
}

void ToolbarFrameLines::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colours come from the palette, so they follow the style.
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int bottom = height() - 1;
    painter.setPen(dark);
    painter.drawLine(0, 0, m_rightEnds[0], 0);
    painter.drawLine(0, bottom, m_rightEnds[2], bottom);
    painter.drawLine(m_edges[0], 0, m_edges[0], bottom);
    painter.setPen(light);
    // The light lines sit one pixel inside the dark ones: y 1 below the top line, and x m_edges[1]
    // from y 1 to bottom - 1.
    painter.drawLine(0, 1, m_rightEnds[1], 1);
    painter.drawLine(m_edges[1], 1, m_edges[1], bottom - 1);
}

} // namespace lirra

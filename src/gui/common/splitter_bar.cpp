/*
 * A bar that darkens while pressed and, on each move with the left button held, emits the mouse x
 * converted to twips.
 */
#include "gui/common/splitter_bar.h"

#include "core/common/twips.h"

#include <QMouseEvent>

namespace lirra::gui {

SplitterBar::SplitterBar(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::SplitHCursor);
    setAutoFillBackground(true);
    setColour(QPalette::Button);
}

void SplitterBar::setColour(QPalette::ColorRole role)
{
    // Only the Window role is changed; autoFillBackground paints the bar with it.
    QPalette p = palette();
    p.setColor(QPalette::Window, palette().color(role));
    setPalette(p);
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    // While pressed the bar takes the workspace colour.
    setColour(QPalette::Dark);
    event->accept();
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        emit dragged(toTwips(qRound(event->position().x())));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    setColour(QPalette::Button);
    event->accept();
}

} // namespace lirra::gui

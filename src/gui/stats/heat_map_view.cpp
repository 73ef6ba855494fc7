/*
 * Shows the calendar picture in a fixed-size widget. setCalendar stores the grid and figures,
 * refreshes the accessible description and schedules a repaint, and paintEvent hands both to the
 * shared paint routine. Tooltip events are answered from the same grid through cellAt.
 */
#include "gui/stats/heat_map_view.h"

#include "gui/stats/heat_map_picture.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace lirra {

HeatMapView::HeatMapView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(heat_map::pictureSize());
    // A fixed policy with a minimum equal to the picture keeps the widget at exactly the drawing's
    // size, 903 by 134.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HeatMapView::setCalendar(HeatMapGrid grid, StudyFigures figures)
{
    m_grid = std::move(grid);
    m_figures = figures;
    setAccessibleDescription(studySummaryText(m_figures));
    update();
}

QSize HeatMapView::sizeHint() const { return heat_map::pictureSize(); }

void HeatMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    heat_map::paint(painter, m_grid, m_figures);
}

bool HeatMapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const std::optional<HeatMapCell> cell = heat_map::cellAt(m_grid, help->pos())) {
            const QString date = chineseDate(cell->date);
            // A cell at level 0 is told as not studied, whatever its heardMs holds.
            QToolTip::showText(help->globalPos(), cell->level > 0
                                                      ? date + QStringLiteral("：学习 ") + hoursAndMinutes(cell->heardMs)
                                                      : date + QStringLiteral("：没有学习"),
                               this);
        } else {
            QToolTip::hideText();
        }
        // Every tooltip event is consumed, with or without a cell. Over the labels, key or text,
        // hideText clears any tip left from a cell.
        return true;
    }
    return QWidget::event(event);
}

} // namespace lirra

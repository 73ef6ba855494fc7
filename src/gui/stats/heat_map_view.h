#pragma once
// The study calendar in a window: the shared picture (heat_map_picture.h), with the day under
// the mouse told in a tip. Its accessible description is the calendar's text summary.

#include "core/stats/study_figures.h"

#include <QWidget>

namespace lirra {

class HeatMapView : public QWidget {
    Q_OBJECT
public:
    explicit HeatMapView(QWidget *parent = nullptr);

    void setCalendar(HeatMapGrid grid, StudyFigures figures);
    const HeatMapGrid &grid() const { return m_grid; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    HeatMapGrid m_grid;
    StudyFigures m_figures;
};

} // namespace lirra

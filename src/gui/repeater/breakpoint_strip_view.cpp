/*
 * Draws the breakpoint strip and the markers over it. setWaveform() keeps the vertical lines,
 * which are in twips, and render() draws them green on a black pixmap sized to the widget.
 * paintEvent only copies that pixmap. setMarkers() reuses existing MarkerLabels, deletes surplus
 * ones, and creates missing ones at most 40 per event-loop turn. A left or right press emits
 * pressed() with the x position in twips and whether it asks to add a breakpoint.
 */
#include "gui/repeater/breakpoint_strip_view.h"

#include "core/common/twips.h"
#include "core/repeater/breakpoint_strip.h"
#include "gui/repeater/marker_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace lirra::gui {

BreakpointStripView::BreakpointStripView(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture5"));
    setAccessibleName(QStringLiteral("断点条"));
    setToolTip(QStringLiteral("右键设置断点（或Shift+左键）"));
    // paintEvent covers the whole widget with the pixmap, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_line4 = new QFrame(this);
    m_line4->setObjectName(QStringLiteral("Line4"));
    m_line4->setAccessibleName(QStringLiteral("中线"));
    m_line4->setAutoFillBackground(true);
    QPalette green = m_line4->palette();
    green.setColor(QPalette::Window, QColor(0, 255, 0));
    m_line4->setPalette(green);
    // Clicks on the centre line fall through to the strip.
    m_line4->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_template = new MarkerLabel(0, this);
    m_template->hide();
}

void BreakpointStripView::setWaveform(const QList<WaveformLine> &lines)
{
    m_lines = lines;
    render();
    update();
}

void BreakpointStripView::setMarkers(const QList<RepeaterController::Marker> &markers)
{
    // Kept markers are moved and recoloured to match the new list before any new ones are made.
    m_wantedMarkers = markers;
    while (m_markers.size() > markers.size())
        delete m_markers.takeLast();
    for (qsizetype i = 0; i < m_markers.size(); ++i)
        placeMarker(i);
    addMarkerBatch();
}

void BreakpointStripView::addMarkerBatch()
{
    // Making and first drawing a marker costs about a quarter of a millisecond.
    constexpr qsizetype MarkersPerTurn = 40;
    // Example: 100 wanted and none made gives 40 now, 40 on the next turn and 20 on the one after.
    const qsizetype end = std::min(m_wantedMarkers.size(), m_markers.size() + MarkersPerTurn);
    while (m_markers.size() < end) {
        // Markers are numbered from 1 in list order.
        auto *marker = new MarkerLabel(int(m_markers.size() + 1), this);
        connect(marker, &MarkerLabel::pressed, this, &BreakpointStripView::markerPressed);
        connect(marker, &MarkerLabel::dragged, this, &BreakpointStripView::markerDragged);
        connect(marker, &MarkerLabel::released, this, &BreakpointStripView::markerReleased);
        m_markers.append(marker);
        placeMarker(m_markers.size() - 1);
        marker->raise();
    }
    // m_batchQueued keeps at most one follow-up batch pending. A setMarkers() call meanwhile
    // updates m_wantedMarkers, and the pending batch reads the new list.
    if (m_markers.size() < m_wantedMarkers.size() && !m_batchQueued) {
        m_batchQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_batchQueued = false;
            addMarkerBatch();
        });
    }
}

void BreakpointStripView::placeMarker(qsizetype index)
{
    MarkerLabel *marker = m_markers.at(index);
    const RepeaterController::Marker &wanted = m_wantedMarkers.at(index);
    marker->setGeometry(toPixels(wanted.leftTwips), toPixels(MarkerTopTwips), toPixels(MarkerWidthTwips),
                        toPixels(MarkerHeightTwips));
    marker->setSelectedColour(wanted.selected);
    marker->show();
}

void BreakpointStripView::render()
{
    // At least 1x1, so a widget not yet sized still gets a valid pixmap.
    m_image = QPixmap(size().expandedTo(QSize(1, 1)));
    m_image.fill(Qt::black);
    if (m_lines.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.setPen(QColor(0, 255, 0));
    for (const WaveformLine &line : m_lines) {
        // Twips become fractional pixels, so lines keep sub-pixel positions.
        const double x = line.xTwips / double(TwipsPerPixel);
        painter.drawLine(QPointF(x, line.bottomTwips / double(TwipsPerPixel)), QPointF(x, line.topTwips / double(TwipsPerPixel)));
    }
}

void BreakpointStripView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}

void BreakpointStripView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The centre line is 1 px high across the whole width. The pixmap is sized to the widget, so
    // it is redrawn for the new size.
    m_line4->setGeometry(0, toPixels(StripCentreTwips), width(), 1);
    render();
}

void BreakpointStripView::mousePressEvent(QMouseEvent *event)
{
    // A right click, or a left click with Shift, asks to add. A plain left click emits add =
    // false.
    const bool add = event->button() == Qt::RightButton
                     || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    // Other buttons emit nothing, but the press is still accepted.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit pressed(event->position().x() * TwipsPerPixel, add);
    event->accept();
}

} // namespace lirra::gui

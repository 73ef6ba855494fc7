#pragma once
// The breakpoint strip (form name "Picture5"): the waveform image on black, the green centre line
// "Line4" at y = 300 twips, and one marker "Label2(i)" per mark of the shown lesson ("Label2(0)"
// is the hidden template). It draws what the controller lays out and reports presses in twips.

#include "core/repeater/repeater_controller.h"
#include "core/repeater/waveform_lines.h"

#include <QFrame>
#include <QList>
#include <QPixmap>

namespace lirra::gui {

class MarkerLabel;

class BreakpointStripView : public QFrame {
    Q_OBJECT
public:
    explicit BreakpointStripView(QWidget *parent = nullptr);

    void setWaveform(const QList<WaveformLine> &lines);
    // Markers already made follow at once (a dragged marker keeps its mouse); new ones are made
    // a batch per event-loop turn, so a lesson with hundreds of marks never holds up the window.
    void setMarkers(const QList<RepeaterController::Marker> &markers);
    qsizetype markerCount() const { return m_markers.size(); }

signals:
    // x in twips from the strip's left edge; addMark for the right button or Shift + left.
    void pressed(double xTwips, bool addMark);
    void markerPressed(int number);
    void markerDragged(int number, double offsetTwips);
    void markerReleased(int number);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void addMarkerBatch();
    void placeMarker(qsizetype index);

    QList<WaveformLine> m_lines;
    QPixmap m_image;
    QFrame *m_line4 = nullptr;
    MarkerLabel *m_template = nullptr;
    QList<MarkerLabel *> m_markers;
    QList<RepeaterController::Marker> m_wantedMarkers;
    bool m_batchQueued = false;
};

} // namespace lirra::gui

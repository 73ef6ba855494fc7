#pragma once
// One marker of the breakpoint strip (form name "Label2(i)"): a bordered vertical bar with a
// left-right sizing pointer that reports presses, drags and releases by its number. Mouse
// positions are reported in twips relative to the marker's left edge.

#include <QLabel>

namespace lirra::gui {

class MarkerLabel : public QLabel {
    Q_OBJECT
public:
    MarkerLabel(int number, QWidget *parent);
    int number() const { return m_number; }
    void setSelectedColour(bool selected);

signals:
    void pressed(int number);
    void dragged(int number, double offsetTwips);
    void released(int number);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_number;
    int m_colour = -1; // 0 yellow, 1 red
};

} // namespace lirra::gui

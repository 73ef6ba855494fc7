#pragma once
// picSplit: the vertical bar between two panes (the repeater's tree and text, the learner's
// lesson and sentence lists). Dragging it with the left button reports the mouse position
// relative to the bar's left edge, in twips.

#include <QFrame>

namespace lirra::gui {

class SplitterBar : public QFrame {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);

signals:
    void dragged(int mouseXTwips);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColour(QPalette::ColorRole role);
};

} // namespace lirra::gui

#pragma once
// The learner toolbar's frame lines: three horizontal lines starting at the left edge (the top
// one dark, the second light, the bottom one dark) and a pair of vertical edge lines at their
// right end (dark outside, light inside). It lies over the toolbar and lets the mouse through.

#include <QWidget>

#include <array>

namespace lirra {

class ToolbarFrameLines : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarFrameLines(QWidget *toolbar);

    // In the toolbar's pixels: the right ends of the top, second and bottom lines and the x of
    // the outer and inner vertical edge lines.
    void setLines(const std::array<int, 3> &rightEnds, const std::array<int, 2> &edges);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<int, 3> m_rightEnds{};
    std::array<int, 2> m_edges{};
};

} // namespace lirra

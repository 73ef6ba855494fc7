/*
 * Builds sixteen colour swatches in two rows of eight, each in front of a hidden highlight frame,
 * and a custom-colour button below them. One event filter watches the swatches, the frames and the
 * button. Entering or moving over a swatch or its frame shows that frame and hides the rest, and
 * entering the button hides them all. A left-button release on a swatch or frame emits
 * swatchClicked with its number, 1 to 16. highlighted() reads back the one frame that
 * highlightSwatch left visible.
 */
#include "gui/repeater/color_palette.h"

#include "core/practice/text_style_tables.h"
#include "gui/widgets/text_style_commands.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace lirra::gui {

namespace {

constexpr int SwatchPx = 16;
// The frame is 6 px larger than the swatch, so a centred swatch leaves 3 px of frame colour on
// each side.
constexpr int FramePx = 22;
// Sixteen swatches at eight per row give the two rows that the constructor's height is built for.
constexpr int Columns = 8;

// The palette colour is drawn only when autoFillBackground is on.
void fill(QFrame *frame, const QColor &color)
{
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, color);
    frame->setPalette(p);
}

} // namespace

ColorPalette::ColorPalette(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("colorPalette"));
    setAccessibleName(QStringLiteral("调色板"));
    setFrameShape(QFrame::Box);
    fill(this, palette().color(QPalette::Button));
    for (int i = 0; i < 16; ++i) {
        // Cells are 24 px apart (a 22 px frame plus a 2 px gap) from a 6 px margin. For example, i
        // = 9 is in column 1 and row 1, so x = y = 30.
        const int x = 6 + (i % Columns) * (FramePx + 2);
        const int y = 6 + (i / Columns) * (FramePx + 2);
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("highlight(%1)").arg(i + 1));
        frame->setAccessibleName(QStringLiteral("色块框%1").arg(i + 1));
        frame->setGeometry(x, y, FramePx, FramePx);
        fill(frame, qColorOf(PaletteFrameColor));
        // Frames start hidden, so nothing is highlighted until the pointer first enters a swatch.
        frame->hide();
        auto *swatch = new QFrame(this);
        swatch->setObjectName(QStringLiteral("swatch(%1)").arg(i + 1));
        swatch->setAccessibleName(QStringLiteral("色块%1").arg(i + 1));
        swatch->setFrameShape(QFrame::Box);
        // An inset of (22 - 16) / 2 = 3 px centres the swatch on its frame.
        swatch->setGeometry(x + (FramePx - SwatchPx) / 2, y + (FramePx - SwatchPx) / 2, SwatchPx, SwatchPx);
        fill(swatch, qColorOf(paletteColors()[size_t(i)]));
        // With tracking on, MouseMove reaches the filter without a pressed button.
        swatch->setMouseTracking(true);
        swatch->installEventFilter(this);
        frame->installEventFilter(this);
        m_frames[size_t(i)] = frame;
        m_swatches[size_t(i)] = swatch;
    }
    m_custom = new QPushButton(CustomColorCaption, this);
    m_custom->setObjectName(QStringLiteral("customColor"));
    m_custom->setAccessibleName(CustomColorCaption);
    // rowsBottom = 6 + 2 * 24 = 54 is just under the second row. width = 12 + 8 * 24 = 204, which
    // leaves a 6 px margin on each side.
    const int rowsBottom = 6 + 2 * (FramePx + 2);
    const int width = 12 + Columns * (FramePx + 2);
    m_custom->setGeometry(6, rowsBottom + 2, width - 12, m_custom->sizeHint().height());
    m_custom->installEventFilter(this);
    connect(m_custom, &QPushButton::clicked, this, &ColorPalette::customClicked);
    resize(width, m_custom->geometry().bottom() + 8);
}

int ColorPalette::highlighted() const
{
    for (int i = 0; i < 16; ++i) {
        // Returns the first visible frame. Only highlightSwatch shows frames, and it leaves at
        // most one shown.
        if (!m_frames[size_t(i)]->isHidden())
            return i + 1;
    }
    return 0;
}

void ColorPalette::highlightSwatch(int number)
{
    // A number of 0, or any number outside 1 to 16, hides every frame.
    for (int i = 0; i < 16; ++i)
        m_frames[size_t(i)]->setVisible(i + 1 == number);
}

bool ColorPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_custom) {
        if (event->type() == QEvent::Enter)
            highlightSwatch(0);
        // Returning false lets the button still get its events and its click.
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        if (watched != m_swatches[size_t(i)] && watched != m_frames[size_t(i)])
            continue;
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            highlightSwatch(i + 1);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit swatchClicked(i + 1);
        // False passes the event on, so the swatch and frame handle it as usual.
        return false;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lirra::gui

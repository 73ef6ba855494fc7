/*
 * Draws the study calendar on any QPainter with fixed pixel geometry: 11-pixel cells at a 13-pixel
 * pitch in 53 columns by 7 rows. The grid is offset to leave room for month names above and
 * weekday names at the left, with a colour key beneath and five lines of figures to the right.
 * paint is the single drawing routine, used on screen and by picture on a white image. cellAt
 * reuses the same cell rectangles, so hit-testing matches the drawing.
 */
#include "gui/stats/heat_map_picture.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace lirra::heat_map {

namespace {

constexpr int Cell = 11;
constexpr int Step = 13;        // a cell and the gap after it
constexpr int Columns = 53;     // the most weeks twelve months touch
constexpr int Left = 26;        // room for the weekday names
constexpr int Top = 18;         // room for the month names
constexpr int KeyGap = 8;
constexpr int TextGap = 18;
constexpr int TextWidth = 170;
constexpr int LineHeight = 20;

QRect cellRect(const HeatMapCell &cell)
{
    // A cell's box comes from its column and row: column 2, row 3 gives (26+26, 18+39) = (52, 57),
    // 11 pixels square.
    return {Left + cell.column * Step, Top + cell.row * Step, Cell, Cell};
}

} // namespace

const std::array<QColor, HeatLevels> &shades()
{
    static const std::array<QColor, HeatLevels> colours{QColor(214, 218, 223), QColor(155, 233, 168),
                                                        QColor(64, 196, 99), QColor(48, 161, 78),
                                                        QColor(33, 110, 57)};
    return colours;
}

QSize pictureSize()
{
    // Width 26 + 53·13 + 18 + 170 = 903; height 18 + 7·13 + 8 + 11 + 6 = 134, including the key
    // row under the grid.
    return {Left + Columns * Step + TextGap + TextWidth, Top + 7 * Step + KeyGap + Cell + 6};
}

void paint(QPainter &painter, const HeatMapGrid &grid, const StudyFigures &figures)
{
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QColor ink(80, 80, 80);
    painter.setPen(ink);

    // A month name is left out when the next one follows too closely to leave it room.
    for (qsizetype i = 0; i < grid.months.size(); ++i) {
        const HeatMapMonth &m = grid.months[i];
        // Each label box is 3·13+8 = 47 pixels wide. A month whose successor starts fewer than 3
        // columns later is skipped: months at columns 0 and 2 show only the second. The last month
        // is always drawn.
        if (i + 1 < grid.months.size() && grid.months[i + 1].column - m.column < 3)
            continue;
        painter.drawText(QRect(Left + m.column * Step, 0, 3 * Step + 8, Top - 3), Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("%1月").arg(m.month));
    }
    // Only rows 0, 2 and 4 are labelled, one name every other row (the 2·i·Step offset).
    const QString weekdays[] = {QStringLiteral("一"), QStringLiteral("三"), QStringLiteral("五")};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRect(0, Top + 2 * i * Step - 2, Left - 6, Step + 2), Qt::AlignRight | Qt::AlignVCenter,
                         weekdays[i]);

    painter.setPen(Qt::NoPen);
    for (const HeatMapCell &cell : grid.cells) {
        // Levels outside 0..HeatLevels−1 are clamped, so any level picks an existing shade.
        painter.setBrush(shades()[std::clamp(cell.level, 0, HeatLevels - 1)]);
        painter.drawRect(cellRect(cell));
    }
    // The last cell of the grid is ringed. The ring is drawn 1 pixel outside the cell, unfilled,
    // after all cells so no cell covers it.
    if (!grid.cells.isEmpty()) {
        // Today's square is ringed, so that the day the learner is on stands out.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(200, 80, 0), 1.5));
        painter.drawRect(QRectF(cellRect(grid.cells.last())).adjusted(-1, -1, 1, 1));
    }

    // The key: 少 □□□□□ 多, under the right end of the calendar.
    const int keyTop = Top + 7 * Step + KeyGap;
    // The key ends 18 pixels before the grid's right edge. With 5 levels, x = 26 + 689 − 65 − 18 =
    // 632, and the squares run to 697, where 多 starts.
    int x = Left + Columns * Step - HeatLevels * Step - 18;
    painter.setPen(ink);
    painter.drawText(QRect(x - 20, keyTop - 2, 18, Cell + 4), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("少"));
    painter.setPen(Qt::NoPen);
    for (const QColor &shade : shades()) {
        painter.setBrush(shade);
        painter.drawRect(x, keyTop, Cell, Cell);
        x += Step;
    }
    painter.setPen(ink);
    painter.drawText(QRect(x + 2, keyTop - 2, 18, Cell + 4), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("多"));

    const QString lines[] = {
        QStringLiteral("当前连续 %1 天").arg(figures.currentStreakDays),
        QStringLiteral("最长连续 %1 天").arg(figures.longestStreakDays),
        QStringLiteral("今天 %1").arg(hoursAndMinutes(figures.todayMs)),
        QStringLiteral("本周 %1").arg(hoursAndMinutes(figures.weekMs)),
        QStringLiteral("学习 %1 天，共 %2").arg(figures.studyDays).arg(hoursAndMinutes(figures.totalMs)),
    };
    const int textLeft = Left + Columns * Step + TextGap;
    painter.setPen(QColor(40, 40, 40));
    for (int i = 0; i < int(std::size(lines)); ++i) {
        QFont lineFont = font;
        // The first two lines, the streaks, are bold at 14 pixels and the rest use 12. Lines are
        // 20 pixels apart, starting 4 pixels above the grid's top.
        lineFont.setBold(i < 2);
        lineFont.setPixelSize(i < 2 ? 14 : 12);
        painter.setFont(lineFont);
        painter.drawText(QRect(textLeft, Top - 4 + i * LineHeight, TextWidth, LineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
    painter.restore();
}

std::optional<HeatMapCell> cellAt(const HeatMapGrid &grid, QPoint point)
{
    for (const HeatMapCell &cell : grid.cells) {
        // Each cell is widened by the 2-pixel gap to its right and below, making it 13×13. A point
        // in a gap counts for the cell above and left of it, so tips don't vanish between squares.
        if (cellRect(cell).adjusted(0, 0, Step - Cell, Step - Cell).contains(point))
            return cell;
    }
    return std::nullopt;
}

QImage picture(const HeatMapGrid &grid, const StudyFigures &figures)
{
    const QSize margin(12, 12);
    // The image is the picture plus 12 pixels on every side (927×158). RGB32 has no alpha, so the
    // white fill is the ground.
    QImage image(pictureSize() + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Squares are drawn without antialiasing to keep their edges sharp, while text stays smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // paint draws from the painter's origin, so translating by the margin puts the picture 12
    // pixels in from the image's corner.
    painter.translate(margin.width(), margin.height());
    paint(painter, grid, figures);
    return image;
}

} // namespace lirra::heat_map

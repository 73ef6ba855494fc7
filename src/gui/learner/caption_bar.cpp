/*
 * Builds the floating caption bar: a frameless, always-on-top tool window. It holds two gradient
 * backgrounds, a small square, two centred text lines, a back button and a line edit that takes
 * the focus, all placed from the twip rectangles of caption_bar. The lines' texts are set from
 * outside. Dragging either line moves the whole bar, through the compositor on Wayland and by hand
 * elsewhere. Every accepted close emits backRequested.
 */
#include "gui/learner/caption_bar.h"

#include "core/common/song_ti.h"
#include "core/learner/caption_bar_geometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace lirra {

namespace {

// The bar's background: a dark blue gradient with a light rim at the top.
QPixmap barPicture(QSize size)
{
    // The gradient fills the whole pixmap, so its uninitialised content never shows.
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0.0, QColor(40, 48, 72));
    gradient.setColorAt(0.5, QColor(16, 20, 36));
    gradient.setColorAt(1.0, QColor(8, 10, 20));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(96, 110, 150));
    // Ending at width − 1 puts the rim on the last pixel column.
    painter.drawLine(0, 0, size.width() - 1, 0);
    return picture;
}

QLabel *lineLabel(QWidget *parent, const QString &name, const QString &accessible, QColor colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAccessibleName(accessible);
    label->setAlignment(Qt::AlignCenter);
    // The background is translucent so the gradient below shows through; the size-all cursor marks
    // the line as a handle for moving the bar.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setCursor(Qt::SizeAllCursor);
    return label;
}

// A line's box is 16 pixels high, less than the CJK face's line at 9 points: the label grows
// about the box's middle to the font's height, so that j, g and y keep their descenders.
void placeLine(QLabel *label, const QRect &box)
{
    // For example, a 16-pixel box with an 18-pixel font height gives an 18-pixel label starting
    // one pixel above the box, since (16 − 18) / 2 = −1.
    const int height = std::max(box.height(), label->fontMetrics().height());
    label->setGeometry(box.x(), box.y() + (box.height() - height) / 2, box.width(), height);
}
} // namespace

CaptionBar::CaptionBar()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    using namespace caption_bar;
    setObjectName(QStringLiteral("goodgirl22"));
    setWindowTitle(QStringLiteral("字幕条"));
    setAccessibleName(QStringLiteral("字幕条"));
    // Closing the bar never ends the program, even when the learner window is hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The bar starts at the two-line height; setHeightTwips later changes only the height.
    resize(toPixels(WidthTwips), toPixels(TwoLinesHeightTwips));

    for (int copy = 0; copy < 2; ++copy) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(copy + 1));
        image->setAccessibleName(QStringLiteral("字幕条背景"));
        const QRect rect = toPixels(backgroundTwips(copy));
        image->setGeometry(rect);
        image->setPixmap(barPicture(rect.size()));
    }

    auto *square = new QLabel(this);
    square->setObjectName(QStringLiteral("Label3"));
    square->setAccessibleName(QStringLiteral("小方块"));
    square->setAutoFillBackground(true);
    QPalette squarePalette = square->palette();
    squarePalette.setColor(QPalette::Window, QColor(0, 0, 128));
    square->setPalette(squarePalette);
    square->setGeometry(toPixels(squareTwips()));

    m_upper = lineLabel(this, QStringLiteral("Label1"), QStringLiteral("英文"), Qt::white);
    QFont upperFont(SongTi, 9);
    upperFont.setBold(true);
    m_upper->setFont(upperFont);
    placeLine(m_upper, toPixels(upperLineTwips()));
    m_lower = lineLabel(this, QStringLiteral("Label2"), QStringLiteral("中文"), QColor(255, 255, 128));
    placeLine(m_lower, toPixels(lowerLineTwips()));
    // These labels are the bar's drag handles; see eventFilter.
    for (QLabel *label : {m_upper, m_lower})
        label->installEventFilter(this);

    auto *back = new QPushButton(QStringLiteral("↓"), this);
    back->setObjectName(QStringLiteral("Command1"));
    back->setAccessibleName(QStringLiteral("返回学习窗口"));
    back->setToolTip(QStringLiteral("返回学习窗口"));
    QFont backFont(SongTi, 9);
    backFont.setBold(true);
    back->setFont(backFont);
    back->setCursor(Qt::PointingHandCursor);
    // NoFocus keeps a click on the button from taking the focus away from the focus holder.
    back->setFocusPolicy(Qt::NoFocus);
    back->setGeometry(toPixels(backButtonTwips()));
    // close() leads to closeEvent, which emits backRequested.
    connect(back, &QPushButton::clicked, this, &CaptionBar::close);

    m_focusHolder = new QLineEdit(this);
    m_focusHolder->setObjectName(QStringLiteral("Text1"));
    m_focusHolder->setAccessibleName(QStringLiteral("焦点"));
    m_focusHolder->setGeometry(toPixels(focusHolderTwips()));
}

void CaptionBar::setUpperLine(const QString &text)
{
    m_upper->setText(text);
}

void CaptionBar::setLowerLine(const QString &text)
{
    m_lower->setText(text);
}

void CaptionBar::setHeightTwips(int twips)
{
    resize(width(), toPixels(twips));
}

void CaptionBar::open()
{
    using namespace caption_bar;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen an 800×600 area at the origin is assumed.
    const QRect screenPixels = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    // The screen width goes to the geometry function in twips; the result is converted back and
    // offset by the screen's origin, which may be non-zero.
    const QPoint topLeft = toPixels(openingTopLeftTwips(screenPixels.width() * TwipsPerPixel));
    move(screenPixels.topLeft() + topLeft);
    show();
    raise();
    activateWindow();
    // The line edit takes the keyboard focus each time the bar opens.
    m_focusHolder->setFocus();
}

bool CaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_upper && watched != m_lower)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Where clients cannot place their windows, the compositor moves the bar.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()
            && windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        // The manual drag stores the global mouse start and the window start. Each move adds the
        // mouse's total travel to the start, e.g. a start at (100,50) with the mouse 30 pixels
        // right gives (130,50).
        m_dragStartGlobal = mouse->globalPosition().toPoint();
        m_dragStartPos = pos();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            move(m_dragStartPos + (mouse->globalPosition().toPoint() - m_dragStartGlobal));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A release ends any drag and is consumed even when none was in progress.
        m_dragging = false;
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole bar with the gradient's darkest colour, which shows wherever no child covers
    // it.
    painter.fillRect(rect(), QColor(8, 10, 20));
}

void CaptionBar::closeEvent(QCloseEvent *event)
{
    // Clearing the flag stops a drag cut short by closing from resuming on the next mouse move
    // after the bar reopens.
    m_dragging = false;
    event->accept();
    emit backRequested();
}

} // namespace lirra

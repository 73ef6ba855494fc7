/*
 * Builds a window around a picture surface it adopts, or around a plain black widget when given
 * none, with a play/pause button and a position slider in a panel below. The controls only turn
 * user actions into signals. The owner drives it the other way: showFor sizes, places and shows it
 * for a clip, and showPosition and showPlaying mirror the player's state. Activation and mouse
 * presses emit activated(), activation is handed back to the parent, and key events are re-sent to
 * the parent's focused widget so the parent's shortcuts keep working.
 */
#include "gui/repeater/video_window.h"

#include "core/common/twips.h"
#include "core/repeater/video_window_geometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace lirra::gui {

VideoWindow::VideoWindow(QWidget *surface, QWidget *parent)
    // A window of the repeater (transient for it): above the repeater, not above other programs; it never
    // takes the keyboard from the repeater.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus),
      m_surface(surface)
{
    // With WindowDoesNotAcceptFocus and the NoFocus policies below, this lets show() and raise()
    // in showFor leave the parent as the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("VideoReal"));
    setWindowTitle(QStringLiteral("Avrel 视频窗口"));
    setAccessibleName(windowTitle());
    // The black area needs autoFillBackground, or the palette's Window colour would never be
    // painted.
    if (!m_surface) {
        m_surface = new QWidget;
        m_surface->setAutoFillBackground(true);
        QPalette black = m_surface->palette();
        black.setColor(QPalette::Window, Qt::black);
        m_surface->setPalette(black);
    }
    // Reparenting makes this window own the surface, whichever branch produced it. The 2×2 minimum
    // keeps the layout from shrinking the surface to nothing.
    m_surface->setParent(this);
    m_surface->setObjectName(QStringLiteral("ImageWindow"));
    m_surface->setAccessibleName(QStringLiteral("视频画面"));
    m_surface->setMinimumSize(2, 2);
    m_surface->setFocusPolicy(Qt::NoFocus);

    // A flag of the window that shows nothing.
    m_label1 = new QLabel(QStringLiteral("0"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAccessibleName(QStringLiteral("0"));
    m_label1->hide();

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ControlPanel"));
    panel->setAccessibleName(QStringLiteral("播放控制"));
    m_playPause = new QToolButton(panel);
    m_playPause->setObjectName(QStringLiteral("PlayPause"));
    m_playPause->setCheckable(true);
    m_playPause->setAutoRaise(true);
    m_playPause->setFocusPolicy(Qt::NoFocus);
    m_position = new QSlider(Qt::Horizontal, panel);
    m_position->setObjectName(QStringLiteral("Position"));
    m_position->setAccessibleName(QStringLiteral("播放位置"));
    // The range stays 0..0 until showPosition supplies a length, so before that the slider can
    // only report 0.
    m_position->setRange(0, 0);
    m_position->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_playPause);
    row->addWidget(m_position, 1);
    // Gives the button its unchecked state, its 播放 text and its accessible name before any report
    // arrives.
    showPlaying(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_surface, 1);
    column->addWidget(panel);

    connect(m_playPause, &QToolButton::clicked, this, [this] {
        // The button shows the player's state, not its own: the report sets it.
        m_playPause->setChecked(!m_playPause->isChecked());
        emit playPauseClicked();
    });
    // A drag reports once, at release, with the slider's final value.
    connect(m_position, &QSlider::sliderReleased, this, [this] { emit positionPicked(m_position->value()); });
    // Groove clicks and step actions move the slider without a release, so they report at once.
    // They use sliderPosition because Qt has adjusted it, but not yet the value, when
    // actionTriggered fires. SliderMove is left out because drags report at release.
    connect(m_position, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            emit positionPicked(m_position->sliderPosition());
    });
}

bool VideoWindow::showFor(QSize clipPixels, const QRect &screenPixels)
{
    // videoWindowRect works in twips, so the screen size is scaled up by TwipsPerPixel. A clip
    // without pictures gets no rectangle, and the early return leaves the window as it was.
    const std::optional<TwipsRect> twips = videoWindowRect(clipPixels, screenPixels.size() * TwipsPerPixel);
    if (!twips)
        return false;
    m_label1->setText(QStringLiteral("0"));
    // The rectangle's size is grown to the whole player's size before it is converted back to
    // pixels. The position is an offset from that screen's top-left corner.
    const QSize player = videoPlayerSizeTwips(QSize(twips->width, twips->height));
    resize(toPixels(player.width()), toPixels(player.height()));
    move(screenPixels.left() + toPixels(twips->left), screenPixels.top() + toPixels(twips->top));
    // raise() also brings an already-shown window back above the parent.
    show();
    raise();
    return true;
}

void VideoWindow::showPosition(qint32 positionMs, qint32 lengthMs)
{
    // A negative length is clamped to 0, giving an empty range. While the user holds the handle,
    // only the maximum changes, so position reports don't pull the handle away mid-drag.
    m_position->setMaximum(std::max(lengthMs, 0));
    if (!m_position->isSliderDown())
        m_position->setValue(positionMs);
}

void VideoWindow::showPlaying(bool playing)
{
    m_playPause->setChecked(playing);
    m_playPause->setText(playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
    m_playPause->setAccessibleName(m_playPause->text());
}

void VideoWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only gaining activation matters. Losing it, and every other change event, stop after the
    // base handling.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // activated() is emitted before activation is handed back, so listeners see the user's turn to
    // this window. The parent is only re-activated while it is visible and not minimised.
    emit activated();
    // A platform that activates every window it shows (the offscreen one does, so may a window
    // manager): the keyboard goes back to the repeater.
    if (QWidget *main = parentWidget(); main && main->isVisible() && !main->isMinimized())
        main->activateWindow();
}

void VideoWindow::mousePressEvent(QMouseEvent *event)
{
    // A press emits activated() even when the window did not become active, which
    // WindowDoesNotAcceptFocus can prevent.
    QWidget::mousePressEvent(event);
    emit activated();
}

QWidget *VideoWindow::keyTarget() const
{
    QWidget *main = parentWidget();
    if (!main)
        return nullptr;
    QWidget *focused = main->focusWidget();
    return focused ? focused : main;
}

void VideoWindow::forwardKey(QKeyEvent *event)
{
    QWidget *target = keyTarget();
    // Without a parent the key is ignored, so Qt propagates it as unhandled.
    if (!target) {
        event->ignore();
        return;
    }
    // A new event carrying every field, including native codes, auto-repeat and count, is
    // delivered synchronously. Its acceptance is then copied back, so a key the target leaves
    // unhandled still propagates from here.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                   event->nativeModifiers(), event->text(), event->isAutoRepeat(), event->count());
    QCoreApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
}

// Presses and releases both go through forwardKey, so the target gets matched pairs.
void VideoWindow::keyPressEvent(QKeyEvent *event) { forwardKey(event); }

void VideoWindow::keyReleaseEvent(QKeyEvent *event) { forwardKey(event); }

void VideoWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Emitted on every show, including the one from showFor. hideEvent sends the matching false,
    // so listeners can track visibility.
    emit shownChanged(true);
}

void VideoWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

} // namespace lirra::gui

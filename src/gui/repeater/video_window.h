#pragma once
// The video window (form name "VideoReal", caption "Avrel 视频窗口"): the pictures of the
// repeater's main player with a play/pause button and a position slider under them. It decides
// nothing: the buttons and the slider report what the user did, the repeater acts on its main
// player and tells the window what to show. Above the repeater (a window of its own), without a control box.
//
// It never takes the keyboard focus from the repeater: it is shown without being activated, its
// controls take no focus, it asks the window manager not to give it the focus, it hands an
// activation it gets anyway back to the repeater, and it passes every key that still reaches it
// to the repeater's focused control, so the hot keys act as in the repeater window. A click into
// it counts as turning to it (it then plays).

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace lirra::gui {

class VideoWindow : public QWidget {
    Q_OBJECT
public:
    // `surface` shows the player's pictures; the window takes it over. Null: a black area.
    explicit VideoWindow(QWidget *surface, QWidget *parent = nullptr);

    // Label "0"; the size and place of a clip of `clipPixels` at the bottom right of the screen
    // of `screenPixels`; shown on top. False, changing nothing, for a clip without pictures.
    bool showFor(QSize clipPixels, const QRect &screenPixels);

    // What the controls show: the main player's position and length, and whether it plays.
    void showPosition(qint32 positionMs, qint32 lengthMs);
    void showPlaying(bool playing);

signals:
    // The user turned to the window: a click into it, or its activation (it then plays).
    void activated();
    void playPauseClicked();
    // The user moved the slider to a position (at the release of a drag).
    void positionPicked(qint32 positionMs);
    void shownChanged(bool shown);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The repeater's control that takes keys: the focused one of the parent window, else the
    // parent; null without a parent.
    QWidget *keyTarget() const;
    void forwardKey(QKeyEvent *event);

    QWidget *m_surface;
    QLabel *m_label1;
    QToolButton *m_playPause;
    QSlider *m_position;
};

} // namespace lirra::gui

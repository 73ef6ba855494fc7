#pragma once
// The video window (form name "VideoReal", caption "Avrel 视频窗口"): the pictures of the
// repeater's main player with a play/pause button and a position slider under them. It decides
// nothing: the buttons and the slider report what the user did, the repeater acts on its main
// player and tells the window what to show. Topmost, without a control box.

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
    // The window became the active window (it then plays).
    void activated();
    void playPauseClicked();
    // The user moved the slider to a position (at the release of a drag).
    void positionPicked(qint32 positionMs);
    void shownChanged(bool shown);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_surface;
    QLabel *m_label1;
    QToolButton *m_playPause;
    QSlider *m_position;
};

} // namespace lirra::gui

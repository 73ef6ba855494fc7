#pragma once
// The mini caption bar ("goodgirl22"): a thin frameless bar that stays on top of other windows
// and shows the English and the Chinese line while the learner window is hidden. It has no
// parent, so it stays up while the learner window is hidden, and no task-bar entry.
//
// Dragging either line moves the whole bar (global pointer positions, so the bar follows the
// pointer). "↓" and any other close (Alt+F4, the window manager) emit backRequested() and never
// end the program; the owner shows the learner window again. Lines and height written while the
// bar is hidden are kept for the next opening.

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lirra {

class CaptionBar : public QWidget {
    Q_OBJECT
public:
    CaptionBar();

    void setUpperLine(const QString &text);
    void setLowerLine(const QString &text);
    // 660 twips shows both lines, 360 the upper line only; the position is kept.
    void setHeightTwips(int twips);

    // Centred on the primary screen with the top 15 twips above its top edge, shown, on top, the
    // focus in the focus holder.
    void open();

signals:
    // "↓" or another close: the learner window is wanted back.
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_upper = nullptr;
    QLabel *m_lower = nullptr;
    QLineEdit *m_focusHolder = nullptr;
    bool m_dragging = false;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartPos;
};

} // namespace lirra

#pragma once
// The mouse over the repeater's lesson text: hover steps over the marks in the reader (and the
// pointer reset in the editor), a click on a mark, and the one hover step skipped after a key in
// the editor. Features that follow the reader's mouse too hook in through the signals, which
// come after this class's own steps:
//  - moved(): every mouse move over the reader, after its hover step (point translation);
//  - released(): a button released over the reader, before the click step (the right button's
//    format menu).

#include <QCursor>
#include <QObject>
#include <QPoint>

namespace lirra {
class RepeaterController;
}

namespace lirra::gui {

class RichTextBox;

class LessonTextMouse : public QObject {
    Q_OBJECT
public:
    LessonTextMouse(RichTextBox *reader, RichTextBox *editor, RepeaterController &controller,
                    QObject *parent = nullptr);

    // True from a press in the reader to its release: no hover steps meanwhile.
    bool buttonDown() const { return m_buttonDown; }

signals:
    // `characterPosition`: the plain-text position under the pointer, -1 for none.
    void moved(const QPoint &viewportPosition, int characterPosition);
    void released(Qt::MouseButton button, const QPoint &globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hover(RichTextBox *box, const QPoint &position);

    RichTextBox *m_reader;
    RichTextBox *m_editor;
    RepeaterController &m_controller;
    bool m_buttonDown = false;
};

} // namespace lirra::gui

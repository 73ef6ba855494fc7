/*
 * Wires the reader's mouse signals and a key filter on the editor to the controller. A press in
 * the reader sets m_buttonDown, and while it is set, moves skip the hover step. A left release
 * that ends such a press calls clickMark(). In the editor, only moves with no button held hover,
 * and every key press reaches the controller through the filter.
 */
#include "gui/repeater/lesson_text_mouse.h"

#include "core/repeater/repeater_controller.h"
#include "gui/widgets/rich_text_box.h"

#include <QEvent>

namespace lirra::gui {

LessonTextMouse::LessonTextMouse(RichTextBox *reader, RichTextBox *editor, RepeaterController &controller,
                                 QObject *parent)
    : QObject(parent), m_reader(reader), m_editor(editor), m_controller(controller)
{
    // Tracking on both viewports delivers moves with no button held, which the hover step needs.
    for (RichTextBox *box : {reader, editor})
        box->viewport()->setMouseTracking(true);
    editor->installEventFilter(this);

    connect(reader, &RichTextBox::mousePressed, this, [this] { m_buttonDown = true; });
    connect(reader, &RichTextBox::mouseMoved, this, [this](Qt::MouseButtons buttons, const QPoint &position) {
        // A move with no button held also ends a press whose release went elsewhere.
        if (buttons == Qt::NoButton)
            m_buttonDown = false;
        // The character is looked up even during a press, so moved() carries it on every move.
        const int character = m_reader->characterAt(position);
        if (!m_buttonDown)
            hover(m_reader, position);
        emit moved(position, character);
    });
    connect(reader, &RichTextBox::mouseReleased, this,
            [this](Qt::MouseButton button, const QPoint &, const QPoint &globalPosition) {
                // Read before it is cleared, so the click step knows whether this release ends a
                // press that began in the reader.
                const bool pressed = m_buttonDown;
                m_buttonDown = false;
                emit released(button, globalPosition);
                // A release with no press in the reader before it, or one whose press was already
                // ended by a move with no button, clicks nothing.
                if (button == Qt::LeftButton && pressed)
                    m_controller.clickMark();
            });
    connect(editor, &RichTextBox::mouseMoved, this, [this](Qt::MouseButtons buttons, const QPoint &position) {
        if (buttons == Qt::NoButton)
            hover(m_editor, position);
    });
}

void LessonTextMouse::hover(RichTextBox *box, const QPoint &position)
{
    // On Unchanged the pointer stays as it is, so the cursor is set only when the controller
    // reports a change.
    switch (m_controller.hoverMark(box->characterAt(position))) {
    case RepeaterController::MarkPointer::Unchanged:
        break;
    case RepeaterController::MarkPointer::Default:
        box->viewport()->setCursor(Qt::IBeamCursor);
        break;
    case RepeaterController::MarkPointer::OverMark:
        box->viewport()->setCursor(Qt::PointingHandCursor);
        break;
    }
}

bool LessonTextMouse::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches: the base result lets the key go on to the editor.
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        m_controller.editorKeyPressed();
    return QObject::eventFilter(watched, event);
}

} // namespace lirra::gui

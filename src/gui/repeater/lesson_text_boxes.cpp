/*
 * Routes each LessonTextPort call to the editor or the reader, as box() picks it, so the
 * controller drives both boxes through one interface. A text set as a whole ends with the box's
 * modified flag cleared. For the editor, once an undo is set, that replacement runs inside the
 * undo's quietly(). restartEditorUndo() empties the document's own undo stacks and then resets the
 * ten-step undo.
 */
#include "gui/repeater/lesson_text_boxes.h"

#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/rich_text_undo.h"

namespace lirra::gui {

namespace {

// Blue, the colour every mark takes in either box; colourSelectionBlue() compares the selection
// against it.
const QColor MarkColour(0, 0, 255);

} // namespace

QString LessonTextBoxes::rtf(Box which) const
{
    return box(which)->textRtf();
}

void LessonTextBoxes::setRtf(Box which, const QString &rtf)
{
    if (which == Editor && m_editorUndo)
        m_editorUndo->quietly([&] { m_editor->setTextRtf(rtf); });
    else
        box(which)->setTextRtf(rtf);
    // Cleared after the set, whatever the set did to the flag, so a text put in whole counts as
    // unmodified.
    box(which)->document()->setModified(false);
}

QString LessonTextBoxes::text(Box which) const
{
    return box(which)->text();
}

void LessonTextBoxes::setText(Box which, const QString &text)
{
    if (which == Editor && m_editorUndo)
        m_editorUndo->quietly([&] { m_editor->setText(text); });
    else
        box(which)->setText(text);
    box(which)->document()->setModified(false);
}

bool LessonTextBoxes::isModified(Box which) const
{
    return box(which)->document()->isModified();
}

void LessonTextBoxes::setModified(Box which, bool modified)
{
    box(which)->document()->setModified(modified);
}

int LessonTextBoxes::find(Box which, const QString &what)
{
    // Searches from the start of the text and matches case exactly.
    return box(which)->find(what, 0, Qt::CaseSensitive);
}

void LessonTextBoxes::select(Box which, int start, int length)
{
    box(which)->select(start, length);
}

int LessonTextBoxes::selectionStart(Box which) const
{
    return box(which)->selectionStart();
}

void LessonTextBoxes::formatSelectionAsMark(Box which)
{
    RichTextBox *b = box(which);
    // A mark is blue, 9 point and not bold, whatever the selection had before.
    b->setSelectionColor(MarkColour);
    b->setSelectionFontSize(9);
    b->setSelectionBold(false);
}

void LessonTextBoxes::colourSelectionBlue(Box which)
{
    RichTextBox *b = box(which);
    // The colour is set only when the selection's colour is not exactly the mark colour; an empty
    // optional also counts as different.
    if (b->selectionColor() != std::optional<QColor>(MarkColour))
        b->setSelectionColor(MarkColour);
}

void LessonTextBoxes::replaceSelection(Box which, const QString &text)
{
    box(which)->replaceSelection(text);
}

void LessonTextBoxes::focus(Box which)
{
    box(which)->setFocus();
}

void LessonTextBoxes::restartEditorUndo()
{
    // The document's stacks are cleared first, then the ten-step undo is reset, if one is set.
    m_editor->document()->clearUndoRedoStacks();
    if (m_editorUndo)
        m_editorUndo->reset();
}

} // namespace lirra::gui

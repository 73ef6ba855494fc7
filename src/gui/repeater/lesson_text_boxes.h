#pragma once
// The reader and the editor of the repeater as the controller's text port.

#include "core/repeater/lesson_text_port.h"

namespace lirra::gui {

class RichTextBox;
class RichTextUndo;

class LessonTextBoxes : public LessonTextPort {
public:
    LessonTextBoxes(RichTextBox *editor, RichTextBox *reader) : m_editor(editor), m_reader(reader) {}

    QString rtf(Box box) const override;
    void setRtf(Box box, const QString &rtf) override;
    QString text(Box box) const override;
    void setText(Box box, const QString &text) override;
    bool isModified(Box box) const override;
    void setModified(Box box, bool modified) override;
    int find(Box box, const QString &what) override;
    void select(Box box, int start, int length) override;
    int selectionStart(Box box) const override;
    void replaceSelection(Box box, const QString &text) override;
    void formatSelectionAsMark(Box box) override;
    void colourSelectionBlue(Box box) override;
    void focus(Box box) override;
    void restartEditorUndo() override;

    // The editor's ten-step undo: restarted with restartEditorUndo(); a text set as a whole is no step.
    void setEditorUndo(RichTextUndo *undo) { m_editorUndo = undo; }

private:
    RichTextBox *box(Box which) const { return which == Editor ? m_editor : m_reader; }

    RichTextBox *m_editor;
    RichTextBox *m_reader;
    RichTextUndo *m_editorUndo = nullptr;
};

} // namespace lirra::gui

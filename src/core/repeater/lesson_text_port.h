#pragma once
// The repeater's two rich-text boxes as its sequence uses them: the read-only reader and the
// editable editor. Positions and lengths count in the plain text, where a paragraph break is
// CR LF.

#include <QString>

namespace lirra {

class LessonTextPort {
public:
    enum Box { Editor, Reader };

    virtual ~LessonTextPort() = default;
    virtual QString rtf(Box box) const = 0;
    // Replaces the whole text; afterwards the box counts as unmodified.
    virtual void setRtf(Box box, const QString &rtf) = 0;
    virtual QString text(Box box) const = 0;
    // Replaces the whole text by plain text (CR LF starts a paragraph).
    virtual void setText(Box box, const QString &text) = 0;
    // True when the text changed since it was last set as a whole (typing, formatting, replacing).
    virtual bool isModified(Box box) const = 0;
    virtual void setModified(Box box, bool modified) = 0;
    // Position of the first occurrence at or after 0, which is then selected; -1 when none.
    virtual int find(Box box, const QString &what) = 0;
    virtual void select(Box box, int start, int length) = 0;
    virtual int selectionStart(Box box) const = 0;
    // Replaces the selection by plain text, also in a locked box.
    virtual void replaceSelection(Box box, const QString &text) = 0;
    // The look of a mark the program writes: blue (0, 0, 255), 9 points, not bold.
    virtual void formatSelectionAsMark(Box box) = 0;
    // Colours the selection blue; a selection that is blue already stays untouched (unmodified).
    virtual void colourSelectionBlue(Box box) = 0;
    virtual void focus(Box box) = 0;
    // Restarts the editor's undo history from its current text.
    virtual void restartEditorUndo() = 0;
};

} // namespace lirra

/*
 * Stands in for the lesson's reader and editor boxes, each kept as a BoxState holding plain text,
 * a modified flag, a selection and logs of formatting calls. Every interface call picks its box
 * through state(). rtf() and setRtf() convert through the core RTF codec, while the other calls
 * change the text or selection directly. type() acts as user input: it sets the text and the
 * modified flag the way an edit would.
 */
#pragma once
// The reader and the editor as plain texts; their RTF is written and read by the core's RTF
// codec, so a text survives the round trips the sequence makes. Counts every whole fill.

#include "core/repeater/lesson_text_port.h"
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"

namespace lirra::test {

class FakeLessonText : public LessonTextPort {
public:
    struct BoxState {
        QString text;
        bool modified = false;
        int selectionStart = 0;
        int selectionLength = 0;
        int fills = 0; // whole replacements by setRtf
        QList<QPair<int, int>> markFormats;    // (start, length) formatted as a mark
        QList<QPair<int, int>> blueColourings; // (start, length) coloured blue
    };

    // Each CRLF-separated line becomes one paragraph, after clearing any paragraphs the
    // RichDocument starts with; for example, "a\r\nb" gives two paragraphs.
    QString rtf(Box box) const override
    {
        RichDocument document;
        document.paragraphs.clear();
        for (const QString &line : state(box).text.split(QStringLiteral("\r\n"))) {
            RichParagraph paragraph;
            paragraph.appendText(line, TextFormat{});
            document.paragraphs << paragraph;
        }
        return writeRtf(document);
    }
    // A fill discards the selection and the modified flag, so a test sees the box as freshly
    // loaded.
    void setRtf(Box box, const QString &rtf) override
    {
        BoxState &b = state(box);
        b.text = readRtf(rtf).plainText();
        b.modified = false;
        b.selectionStart = b.selectionLength = 0;
        ++b.fills;
    }
    QString text(Box box) const override { return state(box).text; }
    void setText(Box box, const QString &text) override
    {
        state(box).text = text;
        state(box).modified = false;
    }
    bool isModified(Box box) const override { return state(box).modified; }
    void setModified(Box box, bool modified) override { state(box).modified = modified; }
    // Only the first match is selected; on a miss the selection stays as it was and -1 is
    // returned.
    int find(Box box, const QString &what) override
    {
        const int at = int(state(box).text.indexOf(what));
        if (at >= 0)
            select(box, at, int(what.size()));
        return at;
    }
    void select(Box box, int start, int length) override
    {
        state(box).selectionStart = start;
        state(box).selectionLength = length;
    }
    int selectionStart(Box box) const override { return state(box).selectionStart; }
    // Formatting as a mark sets modified, whereas colouring blue below does not.
    void formatSelectionAsMark(Box box) override
    {
        BoxState &b = state(box);
        b.markFormats << qMakePair(b.selectionStart, b.selectionLength);
        b.modified = true;
    }
    void colourSelectionBlue(Box box) override
    {
        BoxState &b = state(box);
        b.blueColourings << qMakePair(b.selectionStart, b.selectionLength);
    }
    // The selection collapses to its start, which then sits before the inserted text.
    void replaceSelection(Box box, const QString &text) override
    {
        BoxState &b = state(box);
        b.text.replace(b.selectionStart, b.selectionLength, text);
        b.selectionLength = 0;
        b.modified = true;
    }
    void focus(Box box) override { focused = box; }
    void restartEditorUndo() override { ++undoRestarts; }

    // What the user types: the box's whole text becomes `text`.
    void type(Box box, const QString &text)
    {
        state(box).text = text;
        state(box).modified = true;
    }

    BoxState editor;
    BoxState reader;
    std::optional<Box> focused;
    int undoRestarts = 0;

    // Any box that is not Editor maps to reader.
    BoxState &state(Box box) { return box == Editor ? editor : reader; }
    const BoxState &state(Box box) const { return box == Editor ? editor : reader; }
};

} // namespace lirra::test

#pragma once
// The ten-step undo of a rich-text box (core UndoRing) bound to the box: every change of its text
// stores a snapshot, except while the ring is suppressed; a command made of several changes runs
// inside group() and stores one snapshot. The box's own undo stack is turned off.
//
// Speed: the binding keeps a copy of the box's text in the core's model, brought up to date one
// changed run of paragraphs at a time as the box reports its changes; a snapshot is a copy of it
// that shares every paragraph's data. A step back or forward rewrites in the box only the
// paragraphs in which the text on screen and the stored one differ. So a keystroke or a step costs
// time in proportion to the paragraphs it touches, not to the whole text. Changes that are no edit
// (quietly(), recording off) only mark the copy as out of date; it is read again in full when next
// needed.

#include "core/practice/undo_ring.h"

#include <QObject>

#include <functional>

namespace lirra::gui {

class RichTextBox;

class RichTextUndo : public QObject {
    Q_OBJECT
public:
    explicit RichTextUndo(RichTextBox *box, QObject *parent = nullptr);

    // Restarts from the box's current text: both steps disabled.
    void reset();
    // Runs a command that may change the text several times: one snapshot afterwards when it did.
    void group(const std::function<void()> &command);
    // Runs a change that is no edit (loading a text); no snapshot.
    void quietly(const std::function<void()> &change);
    void undo();
    void redo();
    // Off: changes take no snapshot (the box is used for something else than editing).
    void setRecording(bool on) { m_recording = on; }

    const UndoRing &ring() const { return m_ring; }
    bool undoEnabled() const { return m_ring.undoEnabled(); }
    bool redoEnabled() const { return m_ring.redoEnabled(); }
    // The binding's copy of the box's text (read in full first when it is out of date).
    const RichDocument &text();

signals:
    // Undo or redo became enabled or disabled.
    void stateChanged();

private:
    void contentsChange(int position, int charsRemoved, int charsAdded);
    void contentsChanged();
    void changed();
    void show(const RichDocument &stored);

    RichTextBox *m_box;
    UndoRing m_ring;
    RichDocument m_text;
    bool m_textStale = true;
    bool m_quiet = false;
    bool m_changedInGroup = false;
    bool m_recording = true;
};

} // namespace lirra::gui

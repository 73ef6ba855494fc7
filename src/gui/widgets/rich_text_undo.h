#pragma once
// The ten-step undo of a rich-text box (core UndoRing) bound to the box: every change of its text
// stores a snapshot, except while the ring is suppressed; a command made of several changes runs
// inside group() and stores one snapshot. The box's own undo stack is turned off.

#include "core/repeater/undo_ring.h"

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

signals:
    // Undo or redo became enabled or disabled.
    void stateChanged();

private:
    void contentsChanged();
    void changed();

    RichTextBox *m_box;
    UndoRing m_ring;
    bool m_changedInGroup = false;
    bool m_recording = true;
};

} // namespace lirra::gui

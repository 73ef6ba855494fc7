#pragma once
// The ten-step undo of a rich-text box: ten whole-text snapshots in a ring.
//
// Slot `nextSlot` is where the next snapshot goes; the newest snapshot (the text on screen when
// nothing is undone) is slot nextSlot − 1. `stored` counts snapshots recorded since the last
// reset and `depth` how many steps back the box shows. Slot arithmetic is modulo 10 with a
// non-negative remainder. At most nine steps can be undone.
//
// One user action is one snapshot: while suppressed (a restore in progress, or a command that
// changes the text in several steps) record() ignores changes; the caller records once after.
// A new snapshot taken while steps are undone first drops those steps, so redo offers nothing.

#include "core/richtext/rich_document.h"

#include <array>
#include <functional>

namespace lirra {

class UndoRing {
public:
    static constexpr int SlotCount = 10;
    static constexpr int MaxDepth = SlotCount - 1;

    // Keeps the text on screen as slot 0; every other slot is forgotten, undo and redo are off.
    void reset(const RichDocument &current);
    // Stores the text after a change, unless suppressed. Returns whether it was stored.
    bool record(const RichDocument &current);
    // One step back / forward: show receives the text to put on screen, with record() suppressed
    // meanwhile. Nothing happens (false) while the step is not enabled.
    bool undo(const std::function<void(const RichDocument &)> &show);
    bool redo(const std::function<void(const RichDocument &)> &show);

    bool undoEnabled() const { return m_undoEnabled; }
    bool redoEnabled() const { return m_redoEnabled; }
    int nextSlot() const { return m_next; }
    int stored() const { return m_stored; }
    int depth() const { return m_depth; }
    // The slot the box shows now.
    int shownSlot() const { return slotBack(m_depth); }
    const RichDocument &slot(int index) const { return m_slots[size_t(index)]; }

    // While a Suppress lives, record() ignores changes (nesting allowed).
    class Suppress {
    public:
        explicit Suppress(UndoRing &ring) : m_ring(ring) { ++m_ring.m_suppressed; }
        ~Suppress() { --m_ring.m_suppressed; }
        Suppress(const Suppress &) = delete;
        Suppress &operator=(const Suppress &) = delete;

    private:
        UndoRing &m_ring;
    };
    bool suppressed() const { return m_suppressed > 0; }

private:
    int slotBack(int steps) const;

    std::array<RichDocument, SlotCount> m_slots;
    int m_next = 1;
    int m_stored = 0;
    int m_depth = 0;
    int m_suppressed = 0;
    bool m_undoEnabled = false;
    bool m_redoEnabled = false;
};

} // namespace lirra

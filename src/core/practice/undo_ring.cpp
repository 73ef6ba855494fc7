/*
 * Keeps the ring's counters consistent across reset, record, undo and redo, and slotBack() turns a
 * step count into a slot index. record() is the only method that writes a slot; undo() and redo()
 * only move depth and show a slot.
 */
#include "core/practice/undo_ring.h"

namespace lirra {

int UndoRing::slotBack(int steps) const
{
    // C++ % keeps the dividend's sign: m_next 0 and steps 2 give −3, which is corrected to 7.
    const int slot = (m_next - 1 - steps) % SlotCount;
    return slot < 0 ? slot + SlotCount : slot;
}

void UndoRing::reset(const RichDocument &current)
{
    m_slots.fill(RichDocument());
    m_slots[0] = current;
    m_next = 1;
    m_stored = 0;
    m_depth = 0;
    m_undoEnabled = false;
    m_redoEnabled = false;
}

bool UndoRing::record(const RichDocument &current)
{
    if (suppressed())
        return false;
    if (m_depth > 0) {
        // The undone snapshots are dropped: the new one follows the text on screen.
        m_next = slotBack(m_depth - 1);
        m_stored = std::max(0, m_stored - m_depth);
        m_depth = 0;
    }
    m_slots[size_t(m_next)] = current;
    ++m_stored;
    m_next = (m_next + 1) % SlotCount;
    m_undoEnabled = true;
    m_redoEnabled = false;
    return true;
}

bool UndoRing::undo(const std::function<void(const RichDocument &)> &show)
{
    if (!m_undoEnabled)
        return false;
    ++m_depth;
    m_redoEnabled = true;
    // After reset and two records, stored is 2, so the second undo shows slot 0 (the reset text)
    // and turns undo off.
    if (m_depth >= MaxDepth || m_depth >= m_stored)
        m_undoEnabled = false;
    Suppress restoring(*this);
    show(m_slots[size_t(shownSlot())]);
    return true;
}

bool UndoRing::redo(const std::function<void(const RichDocument &)> &show)
{
    if (!m_redoEnabled || m_depth <= 0)
        return false;
    --m_depth;
    m_undoEnabled = true;
    if (m_depth == 0)
        m_redoEnabled = false;
    Suppress restoring(*this);
    show(m_slots[size_t(shownSlot())]);
    return true;
}

} // namespace lirra

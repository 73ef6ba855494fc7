/*
 * Keeps the hard sentences in marking order in m_entries, with m_index mapping each key to its
 * position for lookups. mark and insert append and index an entry, and unmark removes one and
 * rebuilds the whole index. heard moves one entry along the schedule, using the static isDue and
 * dayOffset.
 */
#include "core/practice/hard_queue.h"

#include "core/learner/study_plan.h"

#include <algorithm>

namespace lirra {

int HardQueue::reviewSteps() { return int(StudyDayOffsets.size()); }

int HardQueue::dayOffset(int step)
{
    // Steps outside 0…reviewSteps() − 1 are clamped, so dayOffset(-3) gives the first offset and a
    // too-large step gives the last.
    return StudyDayOffsets[std::size_t(std::clamp(step, 0, reviewSteps() - 1))];
}

const HardEntry *HardQueue::find(const SentenceKey &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_entries[*it];
}

bool HardQueue::mark(const SentenceKey &key, QDate today)
{
    if (m_index.contains(key))
        return false;
    HardEntry entry;
    entry.key = key;
    entry.due = today;
    entry.marked = today;
    m_index.insert(key, m_entries.size());
    m_entries.append(entry);
    return true;
}

bool HardQueue::unmark(const SentenceKey &key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.cend())
        return false;
    // Removing shifts every later entry down one place, so all stored indices are rebuilt, not
    // just the removed key's.
    m_entries.removeAt(*it);
    reindex();
    return true;
}

QDate HardQueue::nextReviewDay(const HardEntry &entry)
{
    if (entry.mastered)
        return {};
    // Once the entry has been heard on or after its due day, it is shown as due the day after that
    // hearing; this matches isDue, which refuses any day up to lastHeard.
    if (entry.lastHeard.isValid() && entry.due <= entry.lastHeard)
        return entry.lastHeard.addDays(1);
    return entry.due;
}

bool HardQueue::isDue(const HardEntry &entry, QDate today)
{
    if (entry.mastered || !today.isValid())
        return false;
    if (entry.lastHeard.isValid() && entry.lastHeard >= today)
        return false;
    return entry.due <= today;
}

QList<SentenceKey> HardQueue::dueOn(QDate today) const
{
    QList<SentenceKey> due;
    for (const HardEntry &entry : m_entries) {
        if (isDue(entry, today))
            due.append(entry.key);
    }
    return due;
}

bool HardQueue::heard(const SentenceKey &key, QDate today, bool failed)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.cend() || !today.isValid())
        return false;
    HardEntry &entry = m_entries[*it];
    // A failure skips the due check, so it restarts even a mastered entry or one already heard
    // today.
    if (!failed && !isDue(entry, today))
        return false;
    // A clock set back never moves the schedule before a day already heard.
    const QDate day = entry.lastHeard.isValid() ? std::max(today, entry.lastHeard) : today;
    if (failed) {
        entry.mastered = false;
        entry.marked = day;
        entry.step = 1;
        entry.due = day.addDays(dayOffset(1));
    } else if (entry.step >= reviewSteps() - 1) {
        entry.mastered = true;
    } else {
        // The gap is the difference of consecutive offsets, counted from the hearing day: with
        // offsets 0, 1, 2, 4, an entry at step 2 heard on day H becomes due on H + 2 at step 3.
        entry.due = day.addDays(dayOffset(entry.step + 1) - dayOffset(entry.step));
        ++entry.step;
    }
    entry.lastHeard = day;
    return true;
}

bool HardQueue::insert(const HardEntry &entry)
{
    if (m_index.contains(entry.key))
        return false;
    m_index.insert(entry.key, m_entries.size());
    m_entries.append(entry);
    return true;
}

void HardQueue::clear()
{
    m_entries.clear();
    m_index.clear();
}

void HardQueue::reindex()
{
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].key, i);
}

} // namespace lirra

#pragma once
// The sentences a learner marked hard, each with its place on the review schedule. A sentence is
// reviewed on the days of the study plan counted from the day it was marked: marked on day D and
// heard on each day it is due, it comes back on D, D + 1, D + 2, D + 4, D + 7, D + 12, D + 20 and
// D + 33. A review heard late keeps the gap to the next step from the day it was heard. After the
// review of the last step the sentence is mastered: it leaves the queue and stays marked.
//
// A review the learner calls failed starts the sentence again as if marked that day, with that
// day's hearing as the first step's: it comes back the next day, then after 1, 2, 3, 5 … days.
//
// Dates come from the wall clock, which may be set back. Two rules keep the schedule sound:
// a sentence heard on some day is never due again on or before that day (so it is never due
// twice in a day, whatever the clock does), and no date ever removes a sentence (only unmarking
// and mastering take it off the due list).

#include "core/practice/sentence_key.h"

#include <QDate>
#include <QHash>
#include <QList>

namespace lirra {

struct HardEntry {
    SentenceKey key;
    int step = 0;      // the step of the next review, 0 … ReviewSteps − 1
    QDate due;         // the day of the next review
    QDate marked;      // the day the current run of steps began (marked, or failed)
    QDate lastHeard;   // the last day it was heard in a review; null before the first
    bool mastered = false;

    friend bool operator==(const HardEntry &, const HardEntry &) = default;
};

class HardQueue {
public:
    static int reviewSteps();
    // Days from the start of a run of steps to step `step`'s review (0, 1, 2, 4, 7, 12, 20, 33).
    static int dayOffset(int step);

    const QList<HardEntry> &entries() const { return m_entries; } // in the order they were marked
    qsizetype size() const { return m_entries.size(); }
    bool isMarked(const SentenceKey &key) const { return m_index.contains(key); }
    const HardEntry *find(const SentenceKey &key) const;

    // Marks a sentence hard on `today`: due at once. Marking a marked sentence changes nothing.
    // Returns whether the queue changed.
    bool mark(const SentenceKey &key, QDate today);
    // Takes a sentence off the queue and its mark away. Returns whether it was marked.
    bool unmark(const SentenceKey &key);

    static bool isDue(const HardEntry &entry, QDate today);
    // The day of the next review as it stands: the due day, but never on or before the last day
    // heard; null for a mastered sentence.
    static QDate nextReviewDay(const HardEntry &entry);
    // The sentences due on `today`, in the order they were marked.
    QList<SentenceKey> dueOn(QDate today) const;

    // A due sentence was heard in a review on `today`: one step on, or mastered after the last.
    // With failed, it starts again (see above). A sentence that is not due (not marked, already
    // heard that day, not yet due) is left as it is, except that a failure always starts it again.
    // Returns whether the entry changed.
    bool heard(const SentenceKey &key, QDate today, bool failed);

    // Adds an entry as read from a file; a second entry for the same sentence is dropped.
    bool insert(const HardEntry &entry);
    void clear();

private:
    void reindex();

    QList<HardEntry> m_entries;
    QHash<SentenceKey, qsizetype> m_index;
};

} // namespace lirra

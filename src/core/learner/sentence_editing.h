#pragma once
// Corrections of a lesson's sentences in the course records: moving the start or the end of a
// sentence by 0.2 s, splitting it in two and merging it with the next one.
//
// A sentence whose record has the record number n (its record at index n − 1) starts at the
// time in its label (tenths of a second) and ends at the time of the record at index n when that
// record is a sentence; when it is a lesson header or there is no such record, the sentence ends
// with the lesson sound. Where a rule needs such an end, the sound's length in tenths stands in
// for it; while that length is not known the rule refuses. A label is read as the loop plays it
// (labelTenths): "1a0" is 0.1 s here as there.

#include "core/learner/course_record.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"

#include <QList>
#include <QString>

#include <optional>

namespace lirra {

constexpr qint64 BoundaryStepTenths = 2;   // one press of an arrow button moves 0.2 s
constexpr qint64 BoundaryGuardTenths = 10; // a sentence is never made 1.0 s long or shorter

// The text the second half of a split sentence gets (the misspelling is part of it).
inline const QString SplitSentenceText = QStringLiteral("Englist text!中文译文！");

// The time of a sentence record in tenths, by the one rule for sentence times (labelTenths).
qint64 sentenceTenths(const CourseRecord &record);

enum class BoundaryButton { StartEarlier = 0, StartLater = 1, EndEarlier = 2, EndLater = 3 };

// What a press did: whether a time changed, and how much the start and end shift labels move.
struct BoundaryShift {
    bool moved = false;
    int startTenths = 0;
    int endTenths = 0;
    friend bool operator==(const BoundaryShift &, const BoundaryShift &) = default;
};

// Moves one boundary of the sentence with record number n by BoundaryStepTenths, if the sentence
// on either side of the boundary stays longer than 1.0 s:
//  - StartEarlier: a lesson's first sentence (firstOfLesson) moves only while it starts after
//    0.3 s, and its label moves only with it; any other moves while it starts more than 1.0 s
//    after the record before it, and its label moves anyway.
//  - StartLater: while it is more than 1.0 s long; the label moves anyway.
//  - EndEarlier / EndLater: the start of the record after it moves, while this sentence (earlier)
//    or the next one (later) is more than 1.0 s long; the label moves anyway. An end that is the
//    end of the lesson sound does not move.
// soundTenths: the lesson sound's length in tenths, nullopt while it is not known.
BoundaryShift shiftBoundary(QList<CourseRecord> &records, qsizetype n, bool firstOfLesson, BoundaryButton button,
                            std::optional<qint64> soundTenths);

// Inserts after the sentence with record number n a new active sentence with SplitSentenceText
// starting at the midpoint (rounded down) of its start and its end; every later record moves up
// one place. False, records unchanged, while the end is not known.
bool splitSentenceAt(QList<CourseRecord> &records, qsizetype n, std::optional<qint64> soundTenths);

enum class MergeOutcome {
    Merged,
    NoNextRow,   // the current row is the last of the sentence list: nothing happens
    NotAdjacent, // a deleted or unlisted record lies between the two rows: refused
};

// The text of two merged rows: both English parts back to back, then the first Chinese part
// without its last character (its full stop; nothing is dropped from an empty part), then the
// second Chinese part, without separators.
QString mergedSentenceText(const SentenceRow &current, const SentenceRow &next);

// Merges the sentence of row current with that of row next (nullptr when there is none): the
// current record gets the merged text and learned count 0, and the next row's record is removed,
// so that the merged sentence ends where the next one ended. Refused unless next's record lies
// right after current's.
MergeOutcome mergeWithNextRow(QList<CourseRecord> &records, const SentenceRow &current, const SentenceRow *next);

// After a record was inserted (delta +1) or removed (−1) just after record number n, every lesson
// row beyond n keeps finding its header.
void shiftLessonIndices(QList<LessonRow> &rows, qsizetype n, qsizetype delta);

} // namespace lirra

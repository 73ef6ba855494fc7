/*
 * Edits the course records in place for one sentence at a time. shiftBoundary changes the label of
 * its own record (a start) or of the record after it (an end). splitSentenceAt inserts a record,
 * and mergeWithNextRow rewrites one record and removes the next. The caller then uses
 * shiftLessonIndices to keep the lesson rows' record numbers right. Every time is read through
 * labelTenths and written back as a plain decimal number of tenths.
 */
#include "core/learner/sentence_editing.h"

#include "core/learner/sentence_text.h"

namespace lirra {

namespace {

bool isSentenceAt(const QList<CourseRecord> &records, qsizetype index)
{
    // Out-of-range indices count as "no sentence", so the checks at n − 2, n − 1, n and n + 1 need
    // no bounds tests of their own.
    return index >= 0 && index < records.size() && !records[index].isLessonHeader();
}

// The time at which the record at index begins, as the end of the sentence before it: a
// sentence's own time, else (a header or no record) the end of the lesson sound.
std::optional<qint64> boundaryAt(const QList<CourseRecord> &records, qsizetype index, std::optional<qint64> soundTenths)
{
    if (isSentenceAt(records, index))
        return sentenceTenths(records[index]);
    return soundTenths;
}

void setTenths(CourseRecord &record, qint64 tenths)
{
    record.setLabelText(QString::number(tenths));
}

} // namespace

qint64 sentenceTenths(const CourseRecord &record)
{
    return labelTenths(record.labelText());
}

BoundaryShift shiftBoundary(QList<CourseRecord> &records, qsizetype n, bool firstOfLesson, BoundaryButton button,
                            std::optional<qint64> soundTenths)
{
    BoundaryShift shift;
    // With no sentence at record n, the returned shift is all zero: nothing moved and no label
    // moves.
    if (!isSentenceAt(records, n - 1))
        return shift;
    CourseRecord &own = records[n - 1];
    const qint64 start = sentenceTenths(own);
    switch (button) {
    case BoundaryButton::StartEarlier:
        if (firstOfLesson) {
            // For example, start 4 becomes 2, while start 3 stays. In this branch the shift stays
            // zero unless the time moves.
            if (start > 3) {
                setTenths(own, start - BoundaryStepTenths);
                shift = {true, -int(BoundaryStepTenths), 0};
            }
        } else {
            // The label shows the intended step even when the guard below refuses the move.
            shift.startTenths = -int(BoundaryStepTenths);
            // For example, with the previous sentence at 50: start 61 gives 60 < 61 and moves to
            // 59, while start 60 stays. A header before the sentence blocks the move.
            if (isSentenceAt(records, n - 2) && sentenceTenths(records[n - 2]) + BoundaryGuardTenths < start) {
                setTenths(own, start - BoundaryStepTenths);
                shift.moved = true;
            }
        }
        break;
    case BoundaryButton::StartLater: {
        shift.startTenths = int(BoundaryStepTenths);
        const std::optional<qint64> end = boundaryAt(records, n, soundTenths);
        // For example, with start 80 and end 91: 80 < 81, so it moves to 82. While the end is
        // unknown (nullopt) it never moves.
        if (end && start < *end - BoundaryGuardTenths) {
            setTenths(own, start + BoundaryStepTenths);
            shift.moved = true;
        }
        break;
    }
    case BoundaryButton::EndEarlier:
    case BoundaryButton::EndLater: {
        const bool later = button == BoundaryButton::EndLater;
        shift.endTenths = later ? int(BoundaryStepTenths) : -int(BoundaryStepTenths);
        // The end label has already been set, so the press is still reported as a shift of the
        // end.
        if (!isSentenceAt(records, n))
            break; // the sentence ends with the lesson sound
        const qint64 end = sentenceTenths(records[n]);
        if (later) {
            const std::optional<qint64> after = boundaryAt(records, n + 1, soundTenths);
            // The next sentence runs from end to after. Moving its start later keeps it more than
            // 1.0 s long, for example end 120, after 131 → 122.
            if (after && end < *after - BoundaryGuardTenths) {
                setTenths(records[n], end + BoundaryStepTenths);
                shift.moved = true;
            }
        } else if (start + BoundaryGuardTenths < end) {
            setTenths(records[n], end - BoundaryStepTenths);
            shift.moved = true;
        }
        break;
    }
    }
    return shift;
}

bool splitSentenceAt(QList<CourseRecord> &records, qsizetype n, std::optional<qint64> soundTenths)
{
    // Both a start (record n) and an end are needed. The records are only touched once both exist.
    if (!isSentenceAt(records, n - 1))
        return false;
    const qint64 start = sentenceTenths(records[n - 1]);
    const std::optional<qint64> end = boundaryAt(records, n, soundTenths);
    if (!end)
        return false;
    CourseRecord half;
    half.kind = CourseRecord::KindSentence;
    half.state = CourseRecord::StateActive;
    half.learnedCount = 0;
    half.setBodyText(SplitSentenceText);
    // Both times are at least 0, so the quotient is the midpoint rounded down.
    setTenths(half, (start + *end) / 2);
    // Inserting at index n puts the half right after its own record at n − 1. For example, start
    // 40 and end 71 give a label of 55, and the old next record now ends the half.
    records.insert(n, std::move(half));
    return true;
}

QString mergedSentenceText(const SentenceRow &current, const SentenceRow &next)
{
    QString firstChinese = current.chinese;
    if (!firstChinese.isEmpty())
        firstChinese.chop(firstChinese.back().isLowSurrogate() && firstChinese.size() > 1 ? 2 : 1);
    return current.english + next.english + firstChinese + next.chinese;
}

MergeOutcome mergeWithNextRow(QList<CourseRecord> &records, const SentenceRow &current, const SentenceRow *next)
{
    if (!next)
        return MergeOutcome::NoNextRow;
    const qsizetype n = current.index;
    // Both records must be sentences at indices n − 1 and n, with next's record number exactly one
    // above current's.
    if (next->index != n + 1 || !isSentenceAt(records, n - 1) || !isSentenceAt(records, n))
        return MergeOutcome::NotAdjacent;
    CourseRecord &own = records[n - 1];
    own.setBodyText(mergedSentenceText(current, *next));
    own.learnedCount = 0;
    // After removal, the record that followed next's now sits at index n and so gives the merged
    // sentence's end.
    records.removeAt(n);
    return MergeOutcome::Merged;
}

void shiftLessonIndices(QList<LessonRow> &rows, qsizetype n, qsizetype delta)
{
    for (LessonRow &row : rows) {
        // Only rows past n change. For example, after an insert after record 12, a header at
        // record number 20 becomes 21, and one at 12 or below stays.
        if (row.index > n)
            row.index += delta;
    }
}

} // namespace lirra

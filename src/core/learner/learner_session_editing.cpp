// The learner session's sentence boundary editing: the arrow buttons, the edit buttons and the
// deleted-sentence list of the lists panel.

#include "core/learner/learner_session.h"

#include "core/learner/sentence_editing.h"
#include "core/learner/sentence_text.h"

#include <algorithm>

namespace lirra {

namespace {
// The shift labels only count presses; this keeps them far from overflow.
constexpr int LargestShiftTenths = 1'000'000'000;

// Both shifts stay within ±1,000,000,000, so the sum of a shift and a small delta fits in an int.
// Example: 999,999,999 + 2 clamps to 1,000,000,000.
int addShift(int value, int delta)
{
    return std::clamp(value + delta, -LargestShiftTenths, LargestShiftTenths);
}
} // namespace

void LearnerSession::resetBoundaryShift()
{
    m_startShiftTenths = 0;
    m_endShiftTenths = 0;
    // Emitted so both labels show 0 again.
    emit boundaryShiftChanged();
}

// Out-of-range rows are ignored and the current selection is kept.
void LearnerSession::chooseDeletedSentence(int row)
{
    if (row >= 0 && row < m_deletedRows.size())
        m_selectedDeleted = row;
}

// mci_length is in milliseconds. Example: 123,456 ms gives 1,234 tenths, and the remainder is
// dropped. A zero or negative length gives nullopt, meaning the length is unknown.
std::optional<qint64> LearnerSession::soundTenths() const
{
    const qint32 lengthMs = m_ports.control.mci_length();
    if (lengthMs <= 0)
        return std::nullopt;
    return qint64(lengthMs) / 100;
}

void LearnerSession::moveBoundary(int button)
{
    const int row = m_loop->selectedRow();
    if (button < 0 || button > 3 || row < 0 || m_selectedLesson < 0)
        return;
    // A row's index is a record number counted from 1. A lesson row's index is its own record.
    const qsizetype n = m_loop->rows()[row].index;
    // Example: lesson record 10 and sentence record 11 make this the lesson's first sentence.
    const bool firstOfLesson = n == m_lessonRows[m_selectedLesson].index + 1;
    const BoundaryShift shift =
        shiftBoundary(m_course.records(), n, firstOfLesson, BoundaryButton(button), soundTenths());
    m_startShiftTenths = addShift(m_startShiftTenths, shift.startTenths);
    m_endShiftTenths = addShift(m_endShiftTenths, shift.endTenths);
    emit boundaryShiftChanged();
    // Repeats are switched back on and the sentence replays, so the moved boundary is heard at
    // once.
    m_loop->setSinglePlay(false);
    m_loop->playSentence();
}

void LearnerSession::editSentence(int button)
{
    if (m_selectedLesson < 0)
        return;
    QList<CourseRecord> &records = m_course.records();
    // This is a value copy, so the old list can still be read after rebuildSentenceLists replaces
    // the loop's rows.
    const QList<SentenceRow> rows = m_loop->rows();
    const int row = m_loop->selectedRow();
    const bool hasRow = row >= 0 && row < rows.size();
    switch (button) {
    case 0: { // delete
        if (!hasRow)
            return;
        const qsizetype n = rows[row].index;
        records[n - 1].state = CourseRecord::StateDeleted;
        // The next sentence takes the deleted one's place; the deleted one is selected in its
        // list, ready to be restored.
        rebuildSentenceLists(row, n);
        break;
    }
    case 1: { // restore
        if (m_selectedDeleted < 0 || m_selectedDeleted >= m_deletedRows.size())
            return;
        records[m_deletedRows[m_selectedDeleted].index - 1].state = CourseRecord::StateActive;
        // keepIndex keeps the selection on the same sentence even when the restored one is listed
        // before it and pushes it down a row.
        rebuildSentenceLists(row, 0, hasRow ? rows[row].index : 0);
        break;
    }
    case 2: { // save the text
        if (!hasRow)
            return;
        records[rows[row].index - 1].setBodyText(m_sentenceText);
        QList<SentenceRow> edited = rows;
        edited[row].english = englishPart(m_sentenceText);
        edited[row].chinese = chinesePart(m_sentenceText);
        // The row count does not change, so the edited row is replaced in place without rebuilding
        // from the records.
        m_loop->replaceRows(std::move(edited), row);
        emit sentenceListsChanged();
        break;
    }
    case 3: { // split
        if (!hasRow)
            return;
        const qsizetype n = rows[row].index;
        if (!splitSentenceAt(records, n, soundTenths())) {
            // Sound stops before the message box, whose nested loop keeps status ticks coming.
            m_loop->stopAll();
            tell(QStringLiteral("这一句的起止时间不明，不能拆分！"), MessageTitle);
            return;
        }
        // The course has one record more, so the lesson rows' record numbers are shifted by +1
        // from n. The selection goes to row + 1.
        shiftLessonIndices(m_lessonRows, n, +1);
        rebuildSentenceLists(row + 1);
        break;
    }
    case 4: { // merge
        if (!hasRow)
            return;
        // The last row has no next row and passes null.
        const SentenceRow *next = row + 1 < rows.size() ? &rows[row + 1] : nullptr;
        switch (mergeWithNextRow(records, rows[row], next)) {
        case MergeOutcome::NoNextRow:
            return;
        case MergeOutcome::NotAdjacent:
            // Merging would remove the record in between (a deleted sentence would be lost) and
            // leave the next row's sentence, whose text the merged one now repeats.
            m_loop->stopAll();
            tell(QStringLiteral("这两句之间还有已删除或未列出的句子，不能合并！"), MessageTitle);
            return;
        case MergeOutcome::Merged:
            break;
        }
        // One record fewer, so the lesson rows' record numbers shift by -1.
        shiftLessonIndices(m_lessonRows, rows[row].index, -1);
        rebuildSentenceLists(row);
        break;
    }
    default:
        return;
    }
    // Only edits that reached the end of the switch are written; every early return skips the
    // save.
    saveEditedCourse();
}

void LearnerSession::rebuildSentenceLists(int selectRow, qsizetype deletedIndex, qsizetype keepIndex)
{
    LessonRow &lesson = m_lessonRows[m_selectedLesson];
    LessonSentences sentences = lessonSentences(m_course.records(), lesson.index);
    // The lesson row's sentence count is recounted from the active records.
    lesson.sentences = sentences.active.size();
    // Example: if record 14 is now the fourth active row, selectRow becomes 3, whatever was passed
    // in.
    if (keepIndex > 0) {
        const auto kept = std::find_if(sentences.active.cbegin(), sentences.active.cend(),
                                       [keepIndex](const SentenceRow &r) { return r.index == keepIndex; });
        if (kept != sentences.active.cend())
            selectRow = int(kept - sentences.active.cbegin());
    }
    m_deletedRows = std::move(sentences.deleted);
    // Record numbers start at 1, so a deletedIndex of 0 matches nothing and the first deleted row
    // stays selected.
    m_selectedDeleted = m_deletedRows.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < m_deletedRows.size(); ++i) {
        if (m_deletedRows[i].index == deletedIndex)
            m_selectedDeleted = int(i);
    }
    m_loop->replaceRows(std::move(sentences.active), selectRow);
    showSentenceText(m_loop->selectedRow());
    emit lessonListChanged();
    emit sentenceListsChanged();
}

void LearnerSession::saveEditedCourse()
{
    // A course that was not fully read is never written, so the records it did not read stay in
    // the file; the edits live only in memory.
    if (!m_course.isWritable()) {
        m_loop->stopAll();
        m_ports.messages.showMessage(
            QStringLiteral("课程文件没有完整读入，为免丢失其余内容，修改只保留在内存中，没有写入文件！\n%1").arg(m_course.path()),
            MessageTitle, MessageIcon::Warning);
        return;
    }
    QString error;
    if (!m_course.saveCourse(&error)) {
        m_loop->stopAll();
        m_ports.messages.showMessage(
            QStringLiteral("课程文件保存失败，句子的修改没有存入文件！\n%1\n%2").arg(m_course.path(), error), MessageTitle,
            MessageIcon::Warning);
    }
}

} // namespace lirra

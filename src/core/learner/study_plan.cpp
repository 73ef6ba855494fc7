/*
 * Builds the slot list of the study plan, keeps one progress count per slot and chooses today's
 * task as the first slot whose progress is below its required plays. countPlay and isTaskOver act
 * on the slot that chooseTask last chose. When no slot is open, the current slot becomes
 * slotCount, which marks the plan over. Progress from a file made for another lesson count is
 * carried over by matching (day, lesson) keys.
 */
#include "core/learner/study_plan.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace lirra {

namespace {

// Negative values become 0 and values past the int32 range become its largest value.
qint32 clampToInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

// Day goes in the high 32 bits and lesson in the low 32, so (3, 2) gives 3 << 32 | 2. The quint32
// cast keeps a lesson's sign bits out of the day half.
qint64 slotKey(PlanSlot slot)
{
    return (qint64(slot.day) << 32) | quint32(slot.lesson);
}

} // namespace

QList<PlanSlot> planSlots(int lessonCount, qsizetype limit)
{
    QList<PlanSlot> result;
    if (lessonCount <= 0 || limit <= 0)
        return result;
    result.reserve(std::min(qsizetype(lessonCount) * SlotsPerLesson, limit));
    // With L lessons the last day is L + 33, the review day of lesson L.
    const int lastDay = lessonCount + StudyDayOffsets.back();
    for (int day = 1; day <= lastDay; ++day) {
        // Larger offsets belong to smaller lesson numbers, so walking the offsets backwards
        // gives the lessons of the day in ascending order.
        for (auto offset = StudyDayOffsets.rbegin(); offset != StudyDayOffsets.rend(); ++offset) {
            // For L = 2 on day 3, offsets 2 and 1 give lessons 1 and 2, so the slots (3, 1) and
            // (3, 2) are appended.
            const int lesson = day - *offset;
            if (lesson >= 1 && lesson <= lessonCount) {
                result.append({day, lesson});
                // Stopping at limit lets a caller enumerate only as many slots as it holds values
                // for.
                if (result.size() == limit)
                    return result;
            }
        }
    }
    return result;
}

// m_lessonCount is declared before m_slots, so it is already clamped when planSlots reads it; a
// negative count gives no slots.
StudyPlan::StudyPlan(int lessonCount)
    : m_lessonCount(std::max(lessonCount, 0)), m_slots(planSlots(m_lessonCount)), m_progress(m_slots.size(), 0)
{
}

PlanSlot StudyPlan::slotOf(int i) const
{
    return (i >= 0 && i < slotCount()) ? m_slots[i] : PlanSlot{};
}

bool StudyPlan::isFirstStudySlot(int i) const
{
    const PlanSlot slot = slotOf(i);
    // A first-study slot has offset 0. The {0, 0} returned for a bad index fails the lesson > 0
    // test.
    return slot.lesson > 0 && slot.day == slot.lesson;
}

bool StudyPlan::adoptProgress(qint32 fileSlotCount, const QList<qint32> &values)
{
    clearProgress();
    if (fileSlotCount == slotCount()) {
        std::copy_n(values.begin(), std::min(values.size(), m_progress.size()), m_progress.begin());
        // Same layout: a short values list leaves the remaining slots at 0 and reports false.
        return values.size() >= fileSlotCount;
    }
    if (fileSlotCount <= 0 || fileSlotCount % SlotsPerLesson != 0)
        return false;
    QHash<qint64, int> indexOf;
    indexOf.reserve(slotCount());
    for (int i = 0; i < slotCount(); ++i)
        indexOf.insert(slotKey(m_slots[i]), i);
    // Only the slots whose values the file holds are enumerated: the count itself is not trusted.
    const QList<PlanSlot> oldSlots = planSlots(fileSlotCount / SlotsPerLesson, values.size());
    for (qsizetype i = 0; i < oldSlots.size(); ++i) {
        const auto found = indexOf.constFind(slotKey(oldSlots[i]));
        if (found != indexOf.constEnd())
            m_progress[*found] = values[i];
    }
    // Even a full mapping returns false, because slots that are new to this course start at 0.
    return false;
}

qint64 StudyPlan::requiredPlays(int i, int sentenceCount, PlayCounts counts) const
{
    // A first-study slot of 10 sentences with N = 5 needs 50 plays. A negative sentence count
    // needs 0, so that slot is never open.
    return qint64(std::max(sentenceCount, 0)) * (isFirstStudySlot(i) ? counts.firstStudy : counts.review);
}

bool StudyPlan::isSlotOpen(int i, const QList<int> &sentenceCounts, PlayCounts counts) const
{
    if (i < 0 || i >= slotCount())
        return false;
    const int sentences = sentenceCounts.value(m_slots[i].lesson - 1, 0);
    return m_progress[i] < requiredPlays(i, sentences, counts);
}

int StudyPlan::chooseTask(const QList<int> &sentenceCounts, PlayCounts counts)
{
    int i = 0;
    while (i < slotCount() && !isSlotOpen(i, sentenceCounts, counts))
        ++i;
    // With no open slot, i is slotCount and the task takes the last slot's day and lesson. With no
    // slots at all, slotOf(-1) gives lesson 0.
    const PlanSlot slot = i < slotCount() ? m_slots[i] : slotOf(slotCount() - 1);
    m_currentSlot = i;
    m_planDay = slot.day;
    m_planLesson = slot.lesson;
    return m_planLesson;
}

void StudyPlan::countPlay()
{
    // Progress saturates at the int32 maximum. A finished plan counts nothing.
    if (!isPlanOver() && m_progress[m_currentSlot] < std::numeric_limits<qint32>::max())
        ++m_progress[m_currentSlot];
}

bool StudyPlan::isTaskOver(const QList<int> &sentenceCounts, PlayCounts counts) const
{
    // A finished plan never ends its task, so the learner stays on the last lesson.
    if (isPlanOver())
        return false;
    const int sentences = sentenceCounts.value(m_planLesson - 1, 0);
    return m_progress[m_currentSlot] >= requiredPlays(m_currentSlot, sentences, counts);
}

bool StudyPlan::applyStartDay(int startDay, const QList<int> &sentenceCounts, PlayCounts counts)
{
    // The check comes before the loop, so a refused day leaves all progress untouched.
    if (startDay > m_lessonCount + StudyDayOffsets.back())
        return false;
    for (int i = 0; i < slotCount(); ++i) {
        const PlanSlot slot = m_slots[i];
        const qint64 sentences = std::max(sentenceCounts.value(slot.lesson - 1, 0), 0);
        // With 4 sentences, N = 5 and M = 3, an earlier slot gets 120, above both 20 and 12.
        // sentences is 64-bit, so the product cannot overflow before the clamp.
        m_progress[i] = slot.day >= startDay
                            ? 0
                            : clampToInt32(sentences * counts.firstStudy * counts.review * 2);
    }
    return true;
}

void StudyPlan::clearProgress()
{
    std::fill(m_progress.begin(), m_progress.end(), 0);
}

} // namespace lirra

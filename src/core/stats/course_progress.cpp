/*
 * Builds each lesson's progress from the course records, then walks the study plan's slots in
 * order. The first open slot's day becomes the task day, and every slot that is not open adds a
 * step to its lesson. The plan is read only when it covers exactly as many lessons as the list
 * holds.
 */
#include "core/stats/course_progress.h"

#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"

namespace lirra {

CourseProgress courseProgress(const QList<CourseRecord> &records, const StudyPlan &plan, PlayCounts counts,
                              QDate today)
{
    CourseProgress progress;
    const QList<LessonRow> rows = fillLessonList(records);
    QList<int> sentenceCounts;
    for (const LessonRow &row : rows) {
        LessonProgress lesson;
        lesson.number = int(row.number);
        lesson.name = row.name;
        const QList<SentenceRow> sentences = lessonSentences(records, row.index).active;
        lesson.sentences = int(sentences.size());
        for (const SentenceRow &sentence : sentences)
            lesson.heard += sentence.learned > 0 ? 1 : 0;
        progress.learnedPlays += row.learned;
        progress.lessons.append(lesson);
        sentenceCounts.append(lesson.sentences);
    }
    // A plan made for another lesson count than the course has now tells nothing about it.
    if (rows.isEmpty() || plan.lessonCount() != rows.size())
        return progress;
    progress.lastPlanDay = plan.slotOf(plan.slotCount() - 1).day;
    for (int i = 0; i < plan.slotCount(); ++i) {
        const PlanSlot slot = plan.slotOf(i);
        if (plan.isSlotOpen(i, sentenceCounts, counts)) {
            if (progress.taskDay == 0)
                progress.taskDay = slot.day;
        } else {
            // Slot lessons count from 1; the lesson-count check above keeps this index inside
            // lessons.
            ++progress.lessons[slot.lesson - 1].stepsDone;
        }
    }
    if (progress.taskDay > 0)
        progress.planEnd = today.addDays(progress.lastPlanDay - progress.taskDay);
    return progress;
}

} // namespace lirra

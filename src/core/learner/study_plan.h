#pragma once
// The golden-section study plan of a course with L lessons. Lesson k is studied first on day k
// and reviewed on days k + 1, 2, 4, 7, 12, 20 and 33. Every (day, lesson) pair is a plan slot;
// slots are numbered from 0 by day, then by lesson number, and there are exactly L × 8 of them,
// the last being (L + 33, L). Each slot counts the plays of its lesson's sentences made while it
// was today's task; a first-study slot is complete after S × N plays, a review slot after
// S × M plays (S = the lesson's listed sentences, N = first-study plays per sentence, M = review
// plays per sentence).
//
// When every slot is complete the plan is over: the task is then the last slot's lesson with
// no current slot, nothing is counted and the task never ends, so the learner keeps studying
// that lesson without being sent round in circles.

#include <QList>

#include <array>
#include <limits>

namespace lirra {

constexpr std::array<int, 8> StudyDayOffsets{0, 1, 2, 4, 7, 12, 20, 33};
constexpr int SlotsPerLesson = int(StudyDayOffsets.size());

struct PlanSlot {
    int day = 0;    // from 1
    int lesson = 0; // from 1
    friend bool operator==(const PlanSlot &, const PlanSlot &) = default;
};

// Plays asked of each sentence: N for a first-study slot, M for a review slot.
struct PlayCounts {
    int firstStudy = 5;
    int review = 3;
};

class StudyPlan {
public:
    explicit StudyPlan(int lessonCount = 0);

    int lessonCount() const { return m_lessonCount; }
    int slotCount() const { return int(m_slots.size()); }
    const QList<PlanSlot> &allSlots() const { return m_slots; }

    // The day and lesson of slot i; {0, 0} when i is not a slot.
    PlanSlot slotOf(int i) const;
    bool isFirstStudySlot(int i) const;

    const QList<qint32> &slotProgress() const { return m_progress; }
    // Takes progress read from a plan file made for slotCount slots (values may be fewer than
    // slotCount when the file was cut short; the missing ones are 0). When slotCount is this
    // plan's L × 8 the values are taken slot by slot. When it is another multiple of 8 the file
    // was made for a course of slotCount / 8 lessons: the progress of every (day, lesson) slot
    // that still exists is kept and the rest starts at 0. Any other slotCount leaves all
    // progress at 0. Returns false when the progress could not be taken whole.
    bool adoptProgress(qint32 slotCount, const QList<qint32> &values);

    // Plays needed to complete slot i of a lesson with sentenceCount listed sentences.
    qint64 requiredPlays(int i, int sentenceCount, PlayCounts counts) const;
    // A slot is open while its progress is below its required plays. sentenceCounts[k - 1] is
    // S(k); a missing entry counts as 0.
    bool isSlotOpen(int i, const QList<int> &sentenceCounts, PlayCounts counts) const;

    // Today's task: the first open slot becomes the current slot, its day the plan day and its
    // lesson the plan lesson (returned; 0 when the course has no lessons). See the top of the file
    // for a plan with no open slot.
    int chooseTask(const QList<int> &sentenceCounts, PlayCounts counts);
    int currentSlot() const { return m_currentSlot; }
    int planDay() const { return m_planDay; }
    int planLesson() const { return m_planLesson; }
    bool isPlanOver() const { return m_currentSlot >= slotCount(); }

    // One play of a sentence of the plan lesson while it is today's task.
    void countPlay();
    // True when the current slot has its required plays (progress ≥ S × C): the learner then
    // chooses the next task instead of playing. Plays are counted once heard, so the last
    // required play has been heard when this turns true.
    bool isTaskOver(const QList<int> &sentenceCounts, PlayCounts counts) const;

    // Start the plan on day startDay: slots of earlier days are made complete (progress
    // S × N × M × 2), the others start at 0. Refused (false, nothing changed) when startDay is
    // beyond the day of the last slot (L + 33).
    bool applyStartDay(int startDay, const QList<int> &sentenceCounts, PlayCounts counts);

    void clearProgress();

private:
    int m_lessonCount = 0;
    QList<PlanSlot> m_slots;
    QList<qint32> m_progress;
    int m_currentSlot = 0;
    int m_planDay = 0;
    int m_planLesson = 0;
};

// The slots of a course with lessonCount lessons, in slot order; at most the first limit of them.
QList<PlanSlot> planSlots(int lessonCount, qsizetype limit = std::numeric_limits<qsizetype>::max());

} // namespace lirra

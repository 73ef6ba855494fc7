#pragma once
// How far a course has come: for each lesson its place on the study plan (steps done of the eight
// study days) and the sentences heard at least once, and the day the plan ends.
//
// The plan counts plan days, not dates: the first open slot is taken as today's task and every
// later plan day as one calendar day, so the plan ends (last plan day − that slot's day) days
// from today.

#include "core/learner/course_record.h"
#include "core/learner/study_plan.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lirra {

struct LessonProgress {
    int number = 0;     // from 1
    QString name;
    int stepsDone = 0;  // complete slots of the lesson, 0 … 8
    int heard = 0;      // listed sentences played at least once
    int sentences = 0;  // listed sentences
    friend bool operator==(const LessonProgress &, const LessonProgress &) = default;
};

struct CourseProgress {
    QList<LessonProgress> lessons;
    int taskDay = 0;     // the plan day of the first open slot; 0 when none is open
    int lastPlanDay = 0; // L + 33; 0 without lessons
    QDate planEnd;       // null without lessons, or when the plan is over
    qint64 learnedPlays = 0; // the course's own count of plays (its lesson headers' 已学)
    bool planOver() const { return lastPlanDay > 0 && taskDay == 0; }
};

CourseProgress courseProgress(const QList<CourseRecord> &records, const StudyPlan &plan, PlayCounts counts,
                              QDate today);

} // namespace lirra

#pragma once
// What the statistics view says about the study log beside its figures: since when plays are
// known, what could not be taken and why, and which courses of the log no longer exist. Plays
// made before the log existed are named as unknown, never guessed.

#include "core/stats/study_log_summary.h"

#include <QStringList>

namespace lirra {

struct StudyNotesInput {
    const StudyLogSummary *summary = nullptr;
    QStringList courses;       // the courses there are now
    QString openCourse;        // the course the learner has open; empty when none
    qint64 openCourseLearned = 0; // the open course's own count of plays (its lessons' 已学)
    QString logPath;
    QString readProblem;       // why the log could not be read; empty when it was
    QString writeProblem;      // why the last play could not be logged; empty when it was
};

// One sentence per line, in Chinese.
QStringList studyNotes(const StudyNotesInput &input);

} // namespace lirra

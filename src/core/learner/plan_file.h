#pragma once
// The plan file "fuduplan.ini" of a course folder. Little-endian, no padding:
//   int32 slotCount; int32 slotProgress[slotCount].

#include "core/learner/study_plan.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lirra {

struct PlanFileContent {
    qint32 slotCount = 0;
    QList<qint32> progress; // the values present: slotCount of them when the file is whole
};

// Fails (false, reason in *error) on a file of fewer than four bytes or a negative count. A file
// that holds fewer values than its count gives the values present (nothing is allocated from
// the count before it has been checked against the bytes that remain). Bytes after the last
// value are ignored.
bool decodePlanFile(const QByteArray &bytes, PlanFileContent *out, QString *error);

QByteArray encodePlanFile(const QList<qint32> &progress);

enum class PlanFileLoad {
    Read,       // the file matched the plan and was read whole
    Adjusted,   // read, but cut short or made for another lesson count (see adoptProgress)
    Created,    // there was no file: it was written with all progress 0
    Unreadable, // the file could not be read or created; all progress is 0, the file is untouched
};

// Plan file at the learner's start: create it (all 0, with its folder) when it does not exist,
// then read it into plan.
PlanFileLoad loadPlanFile(const QString &path, StudyPlan *plan, QString *error = nullptr);

// Writes the slot count and the whole progress array, atomically.
bool savePlanFile(const QString &path, const StudyPlan &plan, QString *error = nullptr);

} // namespace lirra

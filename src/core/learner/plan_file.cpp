/*
 * Converts between plan-file bytes and progress arrays, and loads or saves a StudyPlan through
 * that file. Decoding reads a little-endian count, then only as many int32 values as the remaining
 * bytes hold, and encoding writes the list's own size, then each value. Loading first clears the
 * plan. A missing file is created from the cleared plan, and an existing one is decoded and handed
 * to adoptProgress, whose answer separates Read from Adjusted. Saving goes through
 * writeFileAtomically.
 */
#include "core/learner/plan_file.h"

#include "core/common/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace lirra {

bool decodePlanFile(const QByteArray &bytes, PlanFileContent *out, QString *error)
{
    QString reason;
    // The caller may pass no error pointer; messages then go to a local string, so later code can
    // always write *error.
    if (!error)
        error = &reason;
    if (bytes.size() < 4) {
        *error = bytes.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("truncated slot count");
        return false;
    }
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData());
    if (count < 0) {
        *error = QStringLiteral("negative slot count %1").arg(count);
        return false;
    }
    // Caps the values read by the bytes present. For example, a count of 5 in a 12-byte file gives
    // (12 − 4) / 4 = 2 values, and the count stays 5.
    const qsizetype present = std::min<qsizetype>(count, (bytes.size() - 4) / 4);
    PlanFileContent content;
    content.slotCount = count;
    content.progress.resize(present);
    for (qsizetype i = 0; i < present; ++i)
        content.progress[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 + 4 * i);
    *out = std::move(content);
    return true;
}

QByteArray encodePlanFile(const QList<qint32> &progress)
{
    QByteArray out(4 + 4 * progress.size(), Qt::Uninitialized);
    qToLittleEndian(qint32(progress.size()), out.data());
    for (qsizetype i = 0; i < progress.size(); ++i)
        qToLittleEndian(progress[i], out.data() + 4 + 4 * i);
    return out;
}

PlanFileLoad loadPlanFile(const QString &path, StudyPlan *plan, QString *error)
{
    // Clearing comes first, so every Unreadable return, including a failed creation, leaves all
    // progress at 0.
    plan->clearProgress();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return savePlanFile(path, *plan, error) ? PlanFileLoad::Created : PlanFileLoad::Unreadable;
    }
    QByteArray bytes;
    PlanFileContent content;
    // Even a course of 100,000 lessons needs only 3.2 MB of plan.
    if (!readWholeFile(path, &bytes, error, MaxSmallFileBytes) || !decodePlanFile(bytes, &content, error))
        return PlanFileLoad::Unreadable;
    // A false answer still means the values were taken in part. The message tells a short file
    // (fewer values than its count) from a count that differs from the course's slot count.
    if (plan->adoptProgress(content.slotCount, content.progress))
        return PlanFileLoad::Read;
    if (error) {
        *error = content.progress.size() < content.slotCount
                     ? QStringLiteral("the file holds %1 of its %2 slots").arg(content.progress.size()).arg(content.slotCount)
                     : QStringLiteral("the file has %1 slots, the course %2").arg(content.slotCount).arg(plan->slotCount());
    }
    return PlanFileLoad::Adjusted;
}

bool savePlanFile(const QString &path, const StudyPlan &plan, QString *error)
{
    return writeFileAtomically(path, encodePlanFile(plan.slotProgress()), error);
}

} // namespace lirra

/*
 * Implements "plan": "slots L" prints the study-plan slots for L lessons as a JSON array of [day,
 * lesson] pairs, and "dump FILE" decodes a plan file and prints its slot count and progress as one
 * JSON object. Any other verb or argument count prints the usage and returns 2.
 */
#include "json_writer.h"
#include "tool_commands.h"

#include "core/common/atomic_file.h"
#include "core/learner/plan_file.h"
#include "core/learner/study_plan.h"

namespace lirra::tool {

namespace {

int planSlotsOf(const QString &lessonText)
{
    bool ok = false;
    // toInt fails on empty or non-numeric text, which is refused like an out-of-range count.
    const int lessons = lessonText.toInt(&ok);
    // 100,000 lessons are 800,000 slots: far beyond any course, still quick to print.
    if (!ok || lessons < 0 || lessons > 100000) {
        printError(QStringLiteral("plan slots: the lesson count must be a number from 0 to 100000\n"));
        return 2;
    }
    QStringList items;
    for (const PlanSlot &slot : planSlots(lessons))
        items << QStringLiteral("[%1, %2]").arg(slot.day).arg(slot.lesson);
    printOut(jsonArray(items) + QLatin1Char('\n'));
    return 0;
}

int planDump(const QString &path)
{
    QByteArray bytes;
    PlanFileContent content;
    QString error;
    // The read is capped at MaxSmallFileBytes; a failure in either the read or the decode reports
    // through the same error text and exits 1.
    if (!readWholeFile(path, &bytes, &error, MaxSmallFileBytes) || !decodePlanFile(bytes, &content, &error)) {
        printError(QStringLiteral("%1: cannot read plan file: %2\n").arg(path, error));
        return 1;
    }
    // A file holding fewer progress entries than its slot count is still printed, with a warning
    // only.
    if (content.progress.size() < content.slotCount)
        printError(QStringLiteral("%1: warning: only %2 of %3 slots are in the file\n")
                       .arg(path).arg(content.progress.size()).arg(content.slotCount));
    printOut(JsonObject()
                 .add(QStringLiteral("slotCount"), content.slotCount)
                 .add(QStringLiteral("progress"), jsonNumberArray(content.progress))
                 .render()
             + QLatin1Char('\n'));
    return 0;
}

} // namespace

int runPlan(const QStringList &arguments)
{
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("slots") && arguments.size() == 2)
        return planSlotsOf(arguments[1]);
    if (verb == QLatin1String("dump") && arguments.size() == 2)
        return planDump(arguments[1]);
    printError(QStringLiteral("usage: lirra-tool plan slots L | plan dump FILE\n"));
    return 2;
}

} // namespace lirra::tool

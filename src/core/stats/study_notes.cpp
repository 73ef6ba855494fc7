/*
 * Builds the Chinese notes the statistics view shows beside its figures, one sentence each, in a
 * fixed order: read and write problems, when the log began, older plays of the open course, each
 * kind of skipped or out-of-order line, then logged courses that no longer exist.
 */
#include "core/stats/study_notes.h"

#include "core/stats/study_figures.h"

namespace lirra {

namespace {

// At most this many vanished course names are quoted; with 7 gone, 5 are named and the full count
// 7 is added after them.
constexpr qsizetype NamedCourses = 5;

} // namespace

QStringList studyNotes(const StudyNotesInput &input)
{
    QStringList notes;
    if (!input.readProblem.isEmpty())
        notes << QStringLiteral("学习记录无法读取（%1）：%2").arg(input.logPath, input.readProblem);
    if (!input.writeProblem.isEmpty())
        notes << QStringLiteral("学习记录无法写入（%1）：%2。学习照常进行，这些播放不计入统计。")
                     .arg(input.logPath, input.writeProblem);
    const StudyLogSummary empty;
    // A null summary reads as an empty one, with no start date and every count zero.
    const StudyLogSummary &s = input.summary ? *input.summary : empty;
    // The "no log yet" note is held back when the log could not be read, since then nothing is
    // known about it.
    if (s.started.isValid())
        notes << QStringLiteral("学习记录始于 %1；此前的学习没有时间记录。").arg(chineseDate(s.started));
    else if (input.readProblem.isEmpty())
        notes << QStringLiteral("还没有学习记录：从下一次播放起记录。");

    if (!input.openCourse.isEmpty()) {
        // value() gives zero plays for a course the log never names; with 12 plays counted by the
        // course and 9 logged, the note names 3.
        const qint64 logged = s.courses.value(input.openCourse).plays;
        if (input.openCourseLearned > logged)
            notes << QStringLiteral("本课程有 %1 次播放早于学习记录，时间不详，未计入日历。")
                         .arg(input.openCourseLearned - logged);
    }
    if (s.tornLines > 0)
        notes << QStringLiteral("最后一行不完整（程序意外退出时正在记录），已跳过。");
    if (s.unreadableLines > 0)
        notes << QStringLiteral("%1 行无法识别，已跳过。").arg(s.unreadableLines);
    if (s.futureLines > 0)
        notes << QStringLiteral("%1 次播放的日期晚于今天（电脑时钟曾被调快），未计入。").arg(s.futureLines);
    if (s.outOfOrderLines > 0)
        notes << QStringLiteral("%1 行的日期早于前一行（电脑时钟曾被调回），已按各自的日期计入。").arg(s.outOfOrderLines);

    QStringList gone;
    // The map is keyed by name, so vanished courses are listed in name order.
    for (auto it = s.courses.cbegin(); it != s.courses.cend(); ++it) {
        if (!input.courses.contains(it.key()))
            gone << QStringLiteral("“%1”").arg(it.key());
    }
    if (!gone.isEmpty()) {
        QString names = gone.mid(0, NamedCourses).join(QStringLiteral("、"));
        if (gone.size() > NamedCourses)
            names += QStringLiteral(" 等 %1 门").arg(gone.size());
        notes << QStringLiteral("记录中的课程 %1 已不存在（改名或删除），其学习时间仍计入日历。").arg(names);
    }
    return notes;
}

} // namespace lirra

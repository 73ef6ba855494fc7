/*
 * Runs the stats command: it parses the arguments, reads the study log as of the chosen day and,
 * for a named course, reads the course file, its plan file and the stored play counts to work out
 * per-lesson progress. The figures and the lesson list are printed as one JSON object. With --png,
 * a writer supplied by the caller draws the heat-map grid; when no writer is given, that option is
 * refused before any file is read. Usage errors return 2, read or write failures 1.
 */
#include "stats/stats_command.h"

#include "json_writer.h"
#include "tool_output.h"

#include "core/common/app_paths.h"
#include "core/common/atomic_file.h"
#include "core/common/settings_store.h"
#include "core/learner/course.h"
#include "core/learner/learner_choices.h"
#include "core/learner/plan_file.h"
#include "core/stats/course_progress.h"
#include "core/stats/study_log_summary.h"

#include <QDate>
#include <QFileInfo>

namespace lirra::tool {

namespace {

const QString Usage = QStringLiteral("usage: lirra-tool stats [COURSE] [--today YYYY-MM-DD] [--png FILE]\n");

// Gives a quoted ISO date, or the JSON literal null for an invalid date such as a
// default-constructed QDate.
QString dateText(QDate date)
{
    return date.isValid() ? jsonString(date.toString(Qt::ISODate)) : QStringLiteral("null");
}

// The plan as the learner reads it, without creating a missing file.
StudyPlan planOf(const AppPaths &paths, const QString &course, int lessons)
{
    StudyPlan plan(lessons);
    QByteArray bytes;
    PlanFileContent content;
    const QString path = paths.planFilePath(course);
    QString error;
    // A missing plan file is no error: the default content is adopted. A file that exists but
    // cannot be read or decoded only warns, and the plan keeps its freshly made state.
    if (QFileInfo::exists(path)
        && (!readWholeFile(path, &bytes, &error, MaxSmallFileBytes) || !decodePlanFile(bytes, &content, &error)))
        printError(QStringLiteral("%1: warning: plan file not read: %2\n").arg(path, error));
    else
        plan.adoptProgress(content.slotCount, content.progress);
    return plan;
}

bool lessonsOf(const AppPaths &paths, const QString &course, QDate today, QString *renderedLessons, QDate *planEnd)
{
    const QString path = paths.courseFilePath(course);
    CourseDecoding decoding;
    QString error;
    if (!readCourseFile(path, &decoding, &error)) {
        printError(QStringLiteral("%1: cannot read course: %2\n").arg(path, error));
        return false;
    }
    // A partly decoded course is still used; the warning gives the read and announced record
    // counts.
    if (!decoding.whole)
        printError(QStringLiteral("%1: warning: only %2 of %3 records could be read\n")
                       .arg(path).arg(decoding.readCount).arg(decoding.announcedCount));
    int lessonCount = 0;
    // The lesson count is the number of lesson-header records, and it sizes the plan.
    for (const CourseRecord &record : decoding.records)
        lessonCount += record.isLessonHeader() ? 1 : 0;
    const SettingsStore settings(paths.configFolder());
    // Reads a play-count setting for this course under the group "tavo"; a stored value not among
    // planCountChoices falls back to the default before the conversion to int.
    auto count = [&](const char *key, const QString &defaultValue) {
        const QString stored = settings.get(QStringLiteral("tavo"), course, QString::fromLatin1(key), defaultValue);
        return choiceOrDefault(stored, planCountChoices(), defaultValue).toInt();
    };
    // The defaults are 5 and 3 for the two counts.
    const PlayCounts counts{count("combotext0", QStringLiteral("5")), count("combotext1", QStringLiteral("3"))};
    const CourseProgress progress =
        courseProgress(decoding.records, planOf(paths, course, lessonCount), counts, today);
    QStringList lessons;
    for (const LessonProgress &lesson : progress.lessons)
        lessons << JsonObject()
                       .add(QStringLiteral("lesson"), lesson.number)
                       .addString(QStringLiteral("name"), lesson.name)
                       .add(QStringLiteral("steps"), lesson.stepsDone)
                       .add(QStringLiteral("heard"), lesson.heard)
                       .add(QStringLiteral("sentences"), lesson.sentences)
                       .render();
    *renderedLessons = jsonArray(lessons);
    *planEnd = progress.planEnd;
    return true;
}

} // namespace

int runStatsCommand(const QStringList &arguments, const HeatMapPictureWriter &writer)
{
    QString course;
    QString picturePath;
    QDate today = QDate::currentDate();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // --png and --today each consume the next argument; as the last argument they fall through
        // to the usage error.
        if ((a == QLatin1String("--png") || a == QLatin1String("--today")) && i + 1 < arguments.size()) {
            const QString value = arguments[++i];
            if (a == QLatin1String("--png")) {
                picturePath = value;
            } else {
                // A malformed date gives an invalid QDate, which exits 2.
                today = QDate::fromString(value, Qt::ISODate);
                if (!today.isValid()) {
                    printError(QStringLiteral("stats: --today needs a date YYYY-MM-DD\n"));
                    return 2;
                }
            }
        } else if (!a.startsWith(QLatin1String("--")) && course.isEmpty()) {
            course = a;
        } else {
            printError(Usage);
            return 2;
        }
    }
    // Checked before anything is read, so a missing picture module fails at once.
    if (!picturePath.isEmpty() && !writer) {
        printError(QStringLiteral("stats: pictures are drawn by the picture module, which is not loaded\n"));
        return 1;
    }

    const AppPaths paths = AppPaths::fromEnvironment();
    StudyLogSummary summary;
    QString error;
    if (!readStudyLog(paths.studyLogPath(), today, &summary, &error)) {
        printError(QStringLiteral("%1: cannot read study log: %2\n").arg(paths.studyLogPath(), error));
        return 1;
    }
    // Without a course, lessons stays an empty JSON array and planEnd stays invalid, which is
    // printed as null.
    QString lessons = QStringLiteral("[]");
    QDate planEnd;
    if (!course.isEmpty() && !lessonsOf(paths, course, today, &lessons, &planEnd))
        return 1;

    const StudyFigures figures = studyFigures(summary.days, today);
    // The picture is written before the JSON is printed, so a write failure exits 1 with nothing
    // on standard output.
    if (!picturePath.isEmpty() && !writer(heatMapGrid(summary.days, today), figures, picturePath, &error)) {
        printError(QStringLiteral("%1: cannot write picture: %2\n").arg(picturePath, error));
        return 1;
    }
    QStringList days;
    // Days are keyed by Julian day number; each row is [date, heard seconds rounded to the
    // nearest, plays], so a heardMs of 1500 gives 2 and 1499 gives 1.
    for (auto it = summary.days.cbegin(); it != summary.days.cend(); ++it)
        days << QStringLiteral("[%1, %2, %3]")
                    .arg(dateText(QDate::fromJulianDay(it.key())))
                    .arg((it.value().heardMs + 500) / 1000)
                    .arg(it.value().plays);
    // The week and total milliseconds are rounded to the nearest second in the same way as each
    // day's figure.
    printOut(JsonObject()
                 .add(QStringLiteral("days"), jsonArray(days))
                 .add(QStringLiteral("streak"), figures.currentStreakDays)
                 .add(QStringLiteral("longest"), figures.longestStreakDays)
                 .add(QStringLiteral("lessons"), lessons)
                 .add(QStringLiteral("course"), course.isEmpty() ? QStringLiteral("null") : jsonString(course))
                 .add(QStringLiteral("planEnd"), dateText(planEnd))
                 .add(QStringLiteral("today"), dateText(today))
                 .add(QStringLiteral("started"), dateText(summary.started))
                 .add(QStringLiteral("weekSeconds"), (figures.weekMs + 500) / 1000)
                 .add(QStringLiteral("totalSeconds"), (figures.totalMs + 500) / 1000)
                 .add(QStringLiteral("skipped"), JsonObject()
                                                     .add(QStringLiteral("torn"), summary.tornLines)
                                                     .add(QStringLiteral("unreadable"), summary.unreadableLines)
                                                     .add(QStringLiteral("future"), summary.futureLines)
                                                     .render())
                 .addString(QStringLiteral("summary"), studySummaryText(figures))
                 .render()
             + QLatin1Char('\n'));
    return 0;
}

} // namespace lirra::tool

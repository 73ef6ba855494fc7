// Figures for the study log: a log of 1,000,000 plays (about two years of study, several courses)
// read and turned into the calendar's figures (target: at most 300 ms).

#include "core/stats/study_figures.h"
#include "core/stats/study_log_summary.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace lirra;

namespace {

constexpr int Plays = 1000000;
constexpr int Runs = 7;

bool writeLog(const QString &path, QDate today)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDateTime time(today.addDays(-730), QTime(7, 0));
    QByteArray bytes = studyLogHeader(time);
    const QString courses[] = {QStringLiteral("新概念英语第二册"), QStringLiteral("demo"), QStringLiteral("听力训练　初级")};
    for (int i = 0; i < Plays; ++i) {
        // About 1,370 plays a day, in runs of one course; a few seconds apart.
        time = time.addSecs(i % 1370 == 0 ? 86400 - 1370 * 4 : 4);
        bytes += encodeStudyLogLine({time, 2500 + i % 3000, 1 + (i / 200) % 60, 2 + i % 200, courses[(i / 5000) % 3]});
        if (bytes.size() > (8 << 20)) {
            file.write(bytes);
            bytes.clear();
        }
    }
    file.write(bytes);
    return file.flush();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("study.log"));
    const QDate today = QDate::currentDate();
    if (!writeLog(path, today)) {
        std::printf("cannot write the log\n");
        return 1;
    }
    QList<qint64> times;
    QList<qint64> cpuTimes; // the process's own time: the figure that a busy machine does not bend
    qint64 plays = 0;
    int streak = 0;
    qsizetype squares = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        StudyLogSummary summary;
        if (!readStudyLog(path, today, &summary))
            return 1;
        const StudyFigures figures = studyFigures(summary.days, today);
        const HeatMapGrid grid = heatMapGrid(summary.days, today);
        times << timer.elapsed();
        cpuTimes << qint64(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC;
        plays = summary.plays + summary.futureLines;
        streak = figures.longestStreakDays;
        squares = grid.cells.size();
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("study log of %lld plays (%.1f MB; longest streak %d days, %lld squares): opened in %lld ms median, "
                "%lld ms best; processor time %lld ms median (target <= 300 ms)\n",
                plays, QFile(path).size() / 1e6, streak, qint64(squares), times[Runs / 2], times.first(),
                cpuTimes[Runs / 2]);
    return 0;
}

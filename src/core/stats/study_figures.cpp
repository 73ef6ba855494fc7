/*
 * Turns per-day study totals, keyed by Julian day, into streak and time figures, the short texts
 * built from them, and a year-long heat-map grid of weekday cells with shades.
 */
#include "core/stats/study_figures.h"

namespace lirra {

StudyFigures studyFigures(const QMap<qint64, StudyDay> &days, QDate today)
{
    StudyFigures f;
    const qint64 todayJd = today.toJulianDay();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so on a Wednesday the week starts two days
    // back.
    const qint64 weekStart = todayJd - (today.dayOfWeek() - 1);
    int run = 0;
    qint64 previous = 0;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const qint64 jd = it.key();
        if (jd > todayJd)
            break;
        // A logged day without plays counts for nothing and breaks the run, since the next day
        // with plays then lies more than one day after previous.
        if (it.value().plays <= 0)
            continue;
        run = run > 0 && jd == previous + 1 ? run + 1 : 1;
        previous = jd;
        f.longestStreakDays = std::max(f.longestStreakDays, run);
        f.totalMs += it.value().heardMs;
        f.plays += it.value().plays;
        ++f.studyDays;
        if (jd >= weekStart)
            f.weekMs += it.value().heardMs;
        if (jd == todayJd)
            f.todayMs = it.value().heardMs;
    }
    // The map is walked in ascending day order, so run is the streak ending at the last played
    // day; it is current only if that day is today or yesterday.
    if (run > 0 && previous >= todayJd - 1)
        f.currentStreakDays = run;
    return f;
}

QString chineseDate(QDate date)
{
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString hoursAndMinutes(qint64 ms)
{
    const qint64 minutes = std::max<qint64>(0, ms) / 60000;
    if (minutes < 60)
        return QStringLiteral("%1 分").arg(minutes);
    return QStringLiteral("%1 小时 %2 分").arg(minutes / 60).arg(minutes % 60);
}

QString studySummaryText(const StudyFigures &figures)
{
    return QStringLiteral("本周学习 %1，连续 %2 天，最长连续 %3 天")
        .arg(hoursAndMinutes(figures.weekMs))
        .arg(figures.currentStreakDays)
        .arg(figures.longestStreakDays);
}

int heatLevel(qint64 heardMs)
{
    if (heardMs <= 0)
        return 0;
    const qint64 minutes = heardMs / 60000;
    return minutes < 10 ? 1 : minutes < 30 ? 2 : minutes < 60 ? 3 : 4;
}

HeatMapGrid heatMapGrid(const QMap<qint64, StudyDay> &days, QDate today)
{
    HeatMapGrid grid;
    grid.last = today;
    grid.first = today.addYears(-1).addDays(1);
    // Columns start at the Monday on or before the first day; a first day on a Thursday sits in
    // row 3 of column 0.
    const qint64 firstMonday = grid.first.toJulianDay() - (grid.first.dayOfWeek() - 1);
    const qint64 lastJd = today.toJulianDay();
    grid.columns = int((lastJd - firstMonday) / 7) + 1;
    auto day = days.lowerBound(grid.first.toJulianDay());
    for (qint64 jd = grid.first.toJulianDay(); jd <= lastJd; ++jd) {
        HeatMapCell cell;
        cell.date = QDate::fromJulianDay(jd);
        cell.column = int((jd - firstMonday) / 7);
        cell.row = int((jd - firstMonday) % 7);
        // One iterator moves forward with jd, so the grid costs a single pass over the map.
        while (day != days.cend() && day.key() < jd)
            ++day;
        if (day != days.cend() && day.key() == jd && day.value().plays > 0) {
            cell.heardMs = day.value().heardMs;
            // A day of plays without sound (shown only) still counts as a day of study.
            cell.level = std::max(1, heatLevel(cell.heardMs));
        }
        if (cell.date.day() == 1 || jd == grid.first.toJulianDay())
            grid.months.append({cell.column, cell.date.month()});
        grid.cells.append(cell);
    }
    return grid;
}

} // namespace lirra

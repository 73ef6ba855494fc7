#pragma once
// The figures of the study calendar, from the days of the study log.
//
// A streak is a run of calendar days with at least one play each. The current streak ends today,
// or yesterday while today has no play yet (a day is not missed before it is over). The week runs
// from Monday to Sunday.

#include "core/stats/study_log_summary.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace lirra {

struct StudyFigures {
    int currentStreakDays = 0;
    int longestStreakDays = 0;
    qint64 todayMs = 0;
    qint64 weekMs = 0;      // this week, Monday to today
    qint64 totalMs = 0;     // every day of the log
    int studyDays = 0;      // days with a play
    qint64 plays = 0;
    friend bool operator==(const StudyFigures &, const StudyFigures &) = default;
};

StudyFigures studyFigures(const QMap<qint64, StudyDay> &days, QDate today);

// "2026年12月17日".
QString chineseDate(QDate date);
// "3 小时 12 分", "12 分", "0 分": whole minutes, rounded down.
QString hoursAndMinutes(qint64 ms);
// The text a screen reader reads for the calendar: "本周学习 3 小时 12 分，连续 5 天，最长连续 9 天".
QString studySummaryText(const StudyFigures &figures);

// The shade of a day by its minutes heard: 0 none, 1 under 10 minutes, 2 under 30, 3 under 60,
// 4 an hour or more (a play of a few seconds still shows).
int heatLevel(qint64 heardMs);
inline constexpr int HeatLevels = 5;

// The calendar of the last twelve months: one column per week (Monday at the top), from the week
// of the day after the same date a year ago to the week of today. Days outside that span, and
// after today, have no square.
struct HeatMapCell {
    QDate date;
    int column = 0;
    int row = 0; // 0 Monday … 6 Sunday
    int level = 0;
    qint64 heardMs = 0;
};

struct HeatMapMonth {
    int column = 0; // the first column holding the month's first day
    int month = 1;
};

struct HeatMapGrid {
    QDate first;
    QDate last; // today
    int columns = 0;
    QList<HeatMapCell> cells; // in date order
    QList<HeatMapMonth> months;
};

HeatMapGrid heatMapGrid(const QMap<qint64, StudyDay> &days, QDate today);

} // namespace lirra

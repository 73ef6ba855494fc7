#pragma once
// What the study log holds, added up: the time heard and the plays of each day, the plays of each
// course, and what could not be taken. The log is read as it is, never changed.
//
// Days after today (plays logged while the clock was set ahead, seen once it is right again) are
// left out and counted, so that no square of the calendar and no streak lies in the future. A
// line out of date order (the clock was set back) is taken where its date puts it.

#include "core/stats/study_log_line.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>

namespace lirra {

struct StudyDay {
    qint64 heardMs = 0;
    qint64 plays = 0;
    friend bool operator==(const StudyDay &, const StudyDay &) = default;
};

struct CoursePlays {
    qint64 heardMs = 0;
    qint64 plays = 0;
    friend bool operator==(const CoursePlays &, const CoursePlays &) = default;
};

struct StudyLogSummary {
    QMap<qint64, StudyDay> days;        // by Julian day, up to today
    QMap<QString, CoursePlays> courses; // by course name
    QDate started;          // the log's first day: its header's, else its earliest play's; null when none
    qint64 plays = 0;       // lines taken
    qint64 tornLines = 0;   // a last line without its line feed (a play cut by a crash)
    qint64 unreadableLines = 0; // lines of no known form, also a torn line that was later followed
    qint64 futureLines = 0; // plays dated after today
    qint64 outOfOrderLines = 0; // taken, but dated before a line above them

    // Adds one play as the reader takes it (the learner adds each play it logs).
    void add(const StudyLogEntry &entry, QDate today);
    qint64 skippedLines() const { return tornLines + unreadableLines + futureLines; }
};

// Reads a log piece by piece, so that a log of any size is read in bounded memory.
class StudyLogReader {
public:
    explicit StudyLogReader(QDate today);
    void feed(QByteArrayView bytes);
    // Takes the last line (torn when it has no line feed) and gives the summary.
    StudyLogSummary finish();

private:
    void takeLine(QByteArrayView line);
    CoursePlays &courseOf(QByteArrayView escaped);

    qint64 m_today;
    StudyLogSummary m_summary;
    QHash<qint64, StudyDay> m_days;
    QHash<QByteArray, CoursePlays> m_courses; // by escaped name
    QByteArray m_lastCourse;
    CoursePlays *m_lastCoursePlays = nullptr;
    qint64 m_lastDay = -1;
    StudyDay *m_lastDayTotals = nullptr;
    QByteArray m_partial;   // the start of a line whose line feed has not come yet
    bool m_overlong = false; // the partial line passed the longest line there can be: skipped
    bool m_firstLine = true;
    qint64 m_earliestDay = 0;
    qint64 m_lastStamp = -1; // Julian day × 86400 + second of the line before
};

StudyLogSummary summarizeStudyLog(QByteArrayView bytes, QDate today);

// Reads the log at path. A missing log is an empty one (true). False (reason in *error) when it
// exists but cannot be read.
bool readStudyLog(const QString &path, QDate today, StudyLogSummary *out, QString *error = nullptr);

} // namespace lirra

#pragma once
// One line of the study log: one counted sentence play. UTF-8, fields separated by a tab, ended
// by a line feed:
//
//   2026-12-17T07:35:12<TAB>heardMs<TAB>lesson<TAB>sentence<TAB>course<LF>
//
// the local date and time of the play, the milliseconds of lesson sound it sounds (0 when the
// play shows its sentence without sound), the lesson's number in its course (from 1), the
// sentence's record number in the course file (from 1) and the course name, in which a backslash,
// tab, line feed and carriage return are written as \\, \t, \n and \r. The course comes last so
// that the fixed fields stand at fixed places.
//
// The first line of a log made by this program is a comment with the time it was started:
//   # Lirra study log 1 2026-12-17T07:35:12
// Lines starting with "#" are comments.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace lirra {

struct StudyLogEntry {
    QDateTime time; // local date and time, to the second
    qint64 heardMs = 0;
    int lesson = 0;
    qint64 sentence = 0;
    QString course;
    friend bool operator==(const StudyLogEntry &, const StudyLogEntry &) = default;
};

// The fields of a line as read, without copying: the course is still escaped.
struct StudyLogLine {
    qint64 julianDay = 0;
    int secondOfDay = 0;
    qint64 heardMs = 0;
    int lesson = 0;
    qint64 sentence = 0;
    QByteArrayView escapedCourse;
};

// The line of an entry, line feed included.
QByteArray encodeStudyLogLine(const StudyLogEntry &entry);
// The comment that starts a new log.
QByteArray studyLogHeader(const QDateTime &started);

// Reads one line, without its line feed.
// False for anything that is not a line of this format: a wrong date or time, a missing or
// non-numeric field, a number too large to be true (heard time over a day, lesson or sentence
// over 2^31 − 1), an empty course name.
bool parseStudyLogLine(QByteArrayView line, StudyLogLine *out);
// The started time of a header comment; an invalid QDateTime when the line is not one.
QDateTime parseStudyLogHeader(QByteArrayView line);

QString unescapeCourseName(QByteArrayView escaped);

} // namespace lirra

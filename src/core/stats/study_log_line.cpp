/*
 * Writes and reads the study log's text lines and its header comment. Writing clamps each number
 * into the range the reader accepts and escapes the course name. Reading checks the fixed
 * date-time prefix by hand, then three numbers each ended by a tab, and leaves the course as a
 * view into the line, to be unescaped later by unescapeCourseName.
 */
#include "core/stats/study_log_line.h"

#include <QDate>

#include <algorithm>

namespace lirra {

namespace {

constexpr int DateTimeChars = 19; // yyyy-MM-ddTHH:mm:ss
constexpr qint64 MaxHeardMs = 24LL * 3600 * 1000;
constexpr qint64 MaxNumber = 2147483647;
const QByteArray HeaderPrefix = QByteArrayLiteral("# Lirra study log 1 ");

// The Julian day of a proleptic Gregorian date (as QDate counts them), without QDate's checks
// and conversions: the reader meets a million dates.
qint64 julianDayOf(int year, int month, int day)
{
    // January and February count as the last months of the previous year, so a leap day falls at
    // the end of the shifted year; 146097 is the number of days in 400 Gregorian years. For year
    // 2000, month 1, day 1: y 1999, era 4, yearOfEra 399, dayOfYear 306, dayOfEra 146037, giving
    // Julian day 2451545.
    const int y = year - (month <= 2 ? 1 : 0);
    // era rounds toward minus infinity for negative years, which plain integer division would not.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468 + 2440588;
}

bool isRealDate(int year, int month, int day)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool digitsAt(QByteArrayView text, qsizetype from, qsizetype count, int *value)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// The date and time at the start of text; false when it is not one (or not a real date).
bool parseDateTime(QByteArrayView text, qint64 *julianDay, int *secondOfDay)
{
    if (text.size() < DateTimeChars || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!digitsAt(text, 0, 4, &year) || !digitsAt(text, 5, 2, &month) || !digitsAt(text, 8, 2, &day)
        || !digitsAt(text, 11, 2, &hour) || !digitsAt(text, 14, 2, &minute) || !digitsAt(text, 17, 2, &second))
        return false;
    // Four digits allow years 1 to 9999; QDate's proleptic Gregorian calendar has no year 0.
    if (hour > 23 || minute > 59 || second > 59 || year == 0 || !isRealDate(year, month, day))
        return false;
    *julianDay = julianDayOf(year, month, day);
    *secondOfDay = (hour * 60 + minute) * 60 + second;
    return true;
}

// A decimal field up to the next tab; *pos moves past the tab.
bool numberField(QByteArrayView line, qsizetype *pos, qint64 max, qint64 *value)
{
    qint64 v = 0;
    qsizetype i = *pos;
    const qsizetype start = i;
    for (; i < line.size() && line[i] != '\t'; ++i) {
        const char c = line[i];
        // At most ten digits are taken, so v stays below 10^10 and cannot overflow qint64 before
        // the max check.
        if (c < '0' || c > '9' || i - start >= 10)
            return false;
        v = v * 10 + (c - '0');
    }
    // An empty field, or one not followed by a tab, fails, so the last number must be followed by
    // the course field.
    if (i == start || i >= line.size() || v > max)
        return false;
    *value = v;
    *pos = i + 1;
    return true;
}

QByteArray escapeCourseName(const QString &name)
{
    QByteArray out;
    const QByteArray utf8 = name.toUtf8();
    out.reserve(utf8.size());
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so none of them matches these
    // escapes.
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray dateTimeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
}

} // namespace

QByteArray encodeStudyLogLine(const StudyLogEntry &entry)
{
    QByteArray line = dateTimeText(entry.time);
    line += '\t';
    // Clamping to the reader's limits keeps every written number readable; a negative value is
    // written as 0.
    line += QByteArray::number(std::clamp<qint64>(entry.heardMs, 0, MaxHeardMs));
    line += '\t';
    line += QByteArray::number(std::clamp<qint64>(entry.lesson, 0, MaxNumber));
    line += '\t';
    line += QByteArray::number(std::clamp<qint64>(entry.sentence, 0, MaxNumber));
    line += '\t';
    line += escapeCourseName(entry.course);
    line += '\n';
    return line;
}

QByteArray studyLogHeader(const QDateTime &started)
{
    return HeaderPrefix + dateTimeText(started) + '\n';
}

bool parseStudyLogLine(QByteArrayView line, StudyLogLine *out)
{
    // The length check makes the tab at index 19 readable; parseDateTime then reads only the first
    // 19 bytes.
    if (line.size() < DateTimeChars + 1 || line[DateTimeChars] != '\t'
        || !parseDateTime(line, &out->julianDay, &out->secondOfDay))
        return false;
    qsizetype pos = DateTimeChars + 1;
    qint64 lesson = 0;
    if (!numberField(line, &pos, MaxHeardMs, &out->heardMs) || !numberField(line, &pos, MaxNumber, &lesson)
        || !numberField(line, &pos, MaxNumber, &out->sentence))
        return false;
    out->lesson = int(lesson);
    // The course is everything after the third number's tab; it points into line and stays valid
    // only while line's bytes do.
    out->escapedCourse = line.sliced(pos);
    return !out->escapedCourse.isEmpty() && !out->escapedCourse.contains('\t');
}

QDateTime parseStudyLogHeader(QByteArrayView line)
{
    if (!line.startsWith(HeaderPrefix))
        return {};
    const QByteArrayView rest = line.sliced(HeaderPrefix.size());
    qint64 julianDay = 0;
    int secondOfDay = 0;
    // Only the 19-character date and time may follow the prefix; the result is a local QDateTime.
    if (rest.size() != DateTimeChars || !parseDateTime(rest, &julianDay, &secondOfDay))
        return {};
    return QDateTime(QDate::fromJulianDay(julianDay), QTime(0, 0).addSecs(secondOfDay));
}

QString unescapeCourseName(QByteArrayView escaped)
{
    QByteArray raw;
    raw.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // A lone backslash at the end is kept as it is; any escape other than t, n or r gives the
        // escaped character itself, so a doubled backslash gives one.
        if (c != '\\' || i + 1 == escaped.size()) {
            raw += c;
            continue;
        }
        const char next = escaped[++i];
        raw += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(raw);
}

} // namespace lirra

/*
 * Sums a study log into per-day and per-course totals. StudyLogReader takes bytes in pieces of any
 * size through feed, joins a line split across pieces, and parses each whole line in takeLine;
 * finish closes off the last piece and copies the totals out. While reading, course totals are
 * kept under the escaped name, and each name is unescaped once at the end. readStudyLog feeds a
 * file in 1 MiB chunks, while summarizeStudyLog feeds bytes already in memory.
 */
#include "core/stats/study_log_summary.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace lirra {

namespace {
// A real line is well under 200 bytes; a course name of a few hundred characters still fits.
constexpr qsizetype MaxLineBytes = 64 * 1024;
constexpr qint64 ReadChunkBytes = 1 << 20;
} // namespace

void StudyLogSummary::add(const StudyLogEntry &entry, QDate today)
{
    const QDate date = entry.time.date();
    // A play dated after today is counted separately and left out of every total.
    if (date > today) {
        ++futureLines;
        return;
    }
    StudyDay &day = days[date.toJulianDay()];
    day.heardMs += entry.heardMs;
    ++day.plays;
    CoursePlays &course = courses[entry.course];
    course.heardMs += entry.heardMs;
    ++course.plays;
    ++plays;
    if (!started.isValid() || date < started)
        started = date;
}

StudyLogReader::StudyLogReader(QDate today) : m_today(today.toJulianDay()) {}

void StudyLogReader::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0) {
            // A line that grows past MaxLineBytes without a line feed is dropped; its remaining
            // bytes are skipped until the next line feed, where it counts as one unreadable line.
            if (!m_overlong && m_partial.size() + bytes.size() > MaxLineBytes) {
                m_overlong = true;
                m_partial.clear();
            }
            if (!m_overlong)
                m_partial += bytes;
            return;
        }
        const QByteArrayView piece = bytes.first(end);
        if (m_overlong) {
            ++m_summary.unreadableLines;
            m_overlong = false;
        } else if (m_partial.isEmpty()) {
            // A line lying wholly inside this piece is parsed in place, without copying.
            takeLine(piece);
        } else {
            m_partial += piece;
            takeLine(m_partial);
            m_partial.clear();
        }
        bytes = bytes.sliced(end + 1);
    }
}

CoursePlays &StudyLogReader::courseOf(QByteArrayView escaped)
{
    // Plays come in runs of one course: the last one is looked up once per run.
    if (!m_lastCoursePlays || QByteArrayView(m_lastCourse) != escaped) {
        m_lastCourse = escaped.toByteArray();
        // The pointer is refreshed whenever the name changes, and m_courses gains keys only here.
        m_lastCoursePlays = &m_courses[m_lastCourse];
    }
    return *m_lastCoursePlays;
}

void StudyLogReader::takeLine(QByteArrayView line)
{
    // Only the log's very first line can be its header; any later comment line is skipped.
    const bool first = std::exchange(m_firstLine, false);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith('#')) {
        if (first) {
            const QDateTime started = parseStudyLogHeader(line);
            if (started.isValid() && started.date().toJulianDay() <= m_today)
                m_summary.started = started.date();
        }
        return;
    }
    if (line.isEmpty())
        return;
    StudyLogLine parsed;
    if (!parseStudyLogLine(line, &parsed)) {
        ++m_summary.unreadableLines;
        return;
    }
    if (parsed.julianDay > m_today) {
        ++m_summary.futureLines;
        return;
    }
    // Seconds counted from Julian day 0; a line earlier than the one before it is counted as out
    // of order but still summed.
    const qint64 stamp = parsed.julianDay * 86400 + parsed.secondOfDay;
    if (stamp < m_lastStamp)
        ++m_summary.outOfOrderLines;
    m_lastStamp = stamp;
    if (m_summary.plays == 0 || parsed.julianDay < m_earliestDay)
        m_earliestDay = parsed.julianDay;
    // Plays come in runs of one day too.
    if (!m_lastDayTotals || parsed.julianDay != m_lastDay) {
        m_lastDay = parsed.julianDay;
        m_lastDayTotals = &m_days[m_lastDay];
    }
    m_lastDayTotals->heardMs += parsed.heardMs;
    ++m_lastDayTotals->plays;
    CoursePlays &course = courseOf(parsed.escapedCourse);
    course.heardMs += parsed.heardMs;
    ++course.plays;
    ++m_summary.plays;
}

StudyLogSummary StudyLogReader::finish()
{
    if (m_overlong || !m_partial.isEmpty())
        ++m_summary.tornLines;
    m_partial.clear();
    m_overlong = false;
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it)
        m_summary.days.insert(it.key(), it.value());
    for (auto it = m_courses.cbegin(); it != m_courses.cend(); ++it) {
        CoursePlays &course = m_summary.courses[unescapeCourseName(it.key())];
        course.heardMs += it.value().heardMs;
        course.plays += it.value().plays;
    }
    // The start date is the header's date or the earliest play, whichever comes first.
    if (m_summary.plays > 0) {
        const QDate earliest = QDate::fromJulianDay(m_earliestDay);
        if (!m_summary.started.isValid() || earliest < m_summary.started)
            m_summary.started = earliest;
    }
    return m_summary;
}

StudyLogSummary summarizeStudyLog(QByteArrayView bytes, QDate today)
{
    StudyLogReader reader(today);
    reader.feed(bytes);
    return reader.finish();
}

bool readStudyLog(const QString &path, QDate today, StudyLogSummary *out, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *out = {};
        return true;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = info.isFile() ? file.errorString() : QStringLiteral("不是普通文件");
        return false;
    }
    StudyLogReader reader(today);
    QByteArray chunk(ReadChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
        if (n == 0)
            break;
        reader.feed(QByteArrayView(chunk.constData(), n));
    }
    *out = reader.finish();
    return true;
}

} // namespace lirra

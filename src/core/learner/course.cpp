/*
 * Loads, resets and saves the Course. m_writable decides whether its records may reach the file.
 * loadCourse sets it only when decoding read every announced record, and it upgrades a whole
 * older-layout file at once through saveCourse. resetCourse always makes the course writable.
 */
#include "core/learner/course.h"

#include "core/common/atomic_file.h"

namespace lirra {

bool readCourseFile(const QString &path, CourseDecoding *decoding, QString *error)
{
    QByteArray bytes;
    // The read is bounded by MaxDataFileBytes, and decoding runs only after the file was read.
    return readWholeFile(path, &bytes, error, MaxDataFileBytes) && decodeCourse(bytes, decoding, error);
}

CourseLoadReport Course::loadCourse(const QString &path)
{
    // State is reset before reading, so a failed read leaves an empty, unwritable course still
    // bound to path.
    m_path = path;
    m_records.clear();
    m_writable = false;
    CourseLoadReport report;
    CourseDecoding decoding;
    if (!readCourseFile(path, &decoding, &report.problem))
        return report;
    report.read = true;
    report.whole = decoding.whole;
    report.layout = decoding.layout;
    report.announcedCount = decoding.announcedCount;
    report.problem = decoding.problem;
    m_records = std::move(decoding.records);
    m_writable = decoding.whole;
    if (m_writable && decoding.layout == CourseLayout::Older) {
        QString error;
        // When the upgrade fails, the records stay loaded and the write error becomes the reported
        // problem.
        report.upgraded = saveCourse(&error);
        if (!report.upgraded)
            report.problem = QStringLiteral("cannot rewrite in the current layout: %1").arg(error);
    }
    return report;
}

void Course::resetCourse(const QString &path, QList<CourseRecord> records)
{
    m_path = path;
    m_records = std::move(records);
    m_writable = true;
}

bool Course::saveCourse(QString *error) const
{
    // A missing path is reported in preference to an unwritable course.
    if (!m_writable || m_path.isEmpty()) {
        if (error)
            *error = m_path.isEmpty() ? QStringLiteral("no course file")
                                      : QStringLiteral("the course file was not read whole; it is left as it is");
        return false;
    }
    return writeFileAtomically(m_path, encodeCourse(m_records), error);
}

} // namespace lirra

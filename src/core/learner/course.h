#pragma once
// The learner's course in memory and its file. The in-memory records are the only copy while
// the learner is open; they reach the file at the save points (saveCourse).

#include "core/learner/course_codec.h"

#include <QList>
#include <QString>

namespace lirra {

struct CourseLoadReport {
    bool read = false;     // the file could be read: records() holds its records
    bool whole = false;    // every record the file announces was read
    CourseLayout layout = CourseLayout::Current;
    qint32 announcedCount = 0;
    bool upgraded = false; // an older-layout file was rewritten in the current layout
    QString problem;       // why the file was not read, not read whole, or not upgraded
};

// Reads and decodes the course file at path, without upgrading or writing anything (see
// decodeCourse). False (reason in *error) when the file cannot be read or decoded at all.
bool readCourseFile(const QString &path, CourseDecoding *decoding, QString *error);

class Course {
public:
    Course() = default;

    const QString &path() const { return m_path; }
    const QList<CourseRecord> &records() const { return m_records; }
    QList<CourseRecord> &records() { return m_records; }
    qsizetype recordCount() const { return m_records.size(); }

    // Reads the course file at path. An older-layout file that was read whole is rewritten at
    // once in the current layout (atomically: on failure the old file stays as it was and the
    // records stay loaded). When the file cannot be read the course is empty. A file that holds
    // fewer records than it announces keeps the records that could be read, for the learner to
    // use, but is not written back (neither upgraded nor saved), so its unreadable tail survives
    // for repair; the same holds for a file that could not be read at all.
    CourseLoadReport loadCourse(const QString &path);

    // Makes a course that may be saved to path without reading anything (a new course).
    void resetCourse(const QString &path, QList<CourseRecord> records = {});

    // Writes the record count, the marker and all records to the course file, atomically.
    // Refused (false, reason in *error) when the course came from a file that was not read
    // whole, or when there is no path.
    bool saveCourse(QString *error = nullptr) const;

    bool isWritable() const { return m_writable; }

private:
    QString m_path;
    QList<CourseRecord> m_records;
    bool m_writable = false;
};

} // namespace lirra

#pragma once
// The course file (.yin), byte for byte. Little-endian, no padding:
//   int32 recordCount N; int32 marker 123456 (absent in the older layout); N records, each
//   int32 kind, int32 learnedCount, int32 state, then label and body, each either
//   int16 dims 0 (never set: nothing follows) or int16 dims 1, int32 count C, int32 lowerBound 0,
//   C bytes of UTF-16LE text.
// Bytes after the N-th record are ignored (files written in place may carry stale bytes there).

#include "core/learner/course_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace lirra {

constexpr qint32 CourseFormatMarker = 123456;

enum class CourseLayout {
    Current, // count, marker, records
    Older,   // count, records (the second 4-byte value is not the marker)
};

struct CourseDecoding {
    CourseLayout layout = CourseLayout::Current;
    qint32 announcedCount = 0;
    QList<CourseRecord> records; // the records that could be read, in file order
    qint32 readCount = 0;        // how many records could be read
    bool whole = false;          // all announced records were read
    QString problem;             // why not whole: the first record that could not be read
};

// Decodes a whole file. A file whose second 4-byte value is not 123456 (also one of fewer than
// eight bytes) is read in the older layout. Fails (false, reason in *error, *out untouched) when
// the file has fewer than four bytes or announces a negative count. A file that holds fewer
// complete records than it announces is not an error: the records before the first incomplete
// or malformed one (dims other than 0 and 1, a lower bound other than 0, a count below 0 or past
// the end) are returned with whole = false. Nothing is allocated from a count before it has been
// checked against the bytes that remain.
bool decodeCourse(const QByteArray &bytes, CourseDecoding *out, QString *error);

// The same reading with the same checks, handing each record to `visit` in file order instead of
// keeping it: out->records stays empty and out->whole tells whether every announced record was
// visited. Memory stays that of one record, whatever the file holds.
bool visitCourse(const QByteArray &bytes, const std::function<void(const CourseRecord &)> &visit,
                 CourseDecoding *out, QString *error);

// The exact bytes of a course file in the current layout.
QByteArray encodeCourse(const QList<CourseRecord> &records);

} // namespace lirra

/*
 * Reads and writes the course file's bytes. decodeCourse and visitCourse share one reading path.
 * visitCourse checks the count, picks the layout from the marker, then reads records one by one
 * through a ByteReader, calling readText for each label and body and stopping at the first bad
 * record. decodeCourse only supplies a visitor that collects the records. encodeCourse mirrors
 * readText through writeText and sizes its buffer with textBytes, so the three text helpers must
 * keep the same layout.
 */
#include "core/learner/course_codec.h"

#include "core/common/byte_stream.h"

#include <QtEndian>

#include <algorithm>

namespace lirra {

namespace {

// Three int32 fields and two never-set texts of two bytes each.
constexpr qsizetype MinimumRecordBytes = 16;

// Reads one optional text into *value. Dims 0 leaves it nullopt, so a never-set text stays
// distinct from an empty one. On false, *error names `what` and the part that failed, and the
// reader may already have moved past the fields it read.
bool readText(ByteReader &reader, const char *what, std::optional<QByteArray> *value, QString *error)
{
    qint16 dims = 0;
    if (!reader.read(&dims)) {
        *error = QStringLiteral("truncated %1").arg(QLatin1String(what));
        return false;
    }
    if (dims == 0) {
        value->reset();
        return true;
    }
    if (dims != 1) {
        *error = QStringLiteral("%1 has %2 dimensions").arg(QLatin1String(what)).arg(dims);
        return false;
    }
    qint32 count = 0;
    qint32 lowerBound = 0;
    if (!reader.read(&count) || !reader.read(&lowerBound)) {
        *error = QStringLiteral("truncated %1 header").arg(QLatin1String(what));
        return false;
    }
    if (lowerBound != 0) {
        *error = QStringLiteral("%1 has lower bound %2").arg(QLatin1String(what)).arg(lowerBound);
        return false;
    }
    QByteArray text;
    // When readBytes fails, the message compares the count with the bytes still remaining in the
    // reader.
    if (!reader.readBytes(count, &text)) {
        *error = QStringLiteral("%1 length %2 exceeds the %3 bytes that remain")
                     .arg(QLatin1String(what)).arg(count).arg(reader.remaining());
        return false;
    }
    *value = std::move(text);
    return true;
}

void writeText(ByteWriter &out, const std::optional<QByteArray> &value)
{
    if (!value) {
        out.write<qint16>(0);
        return;
    }
    out.write<qint16>(1).write<qint32>(qint32(value->size())).write<qint32>(0).writeBytes(*value);
}

// Encoded size of one text is 2 bytes of dims when unset, else 2 + 4 + 4 bytes of header plus the
// text bytes. A 6-byte text takes 16.
qsizetype textBytes(const std::optional<QByteArray> &value)
{
    return value ? 10 + value->size() : 2;
}

} // namespace

bool visitCourse(const QByteArray &bytes, const std::function<void(const CourseRecord &)> &visit,
                 CourseDecoding *out, QString *error)
{
    QString reason;
    // A null error still gets somewhere to write, so the failure paths below need no null checks.
    if (!error)
        error = &reason;
    if (bytes.size() < 4) {
        *error = bytes.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("truncated record count");
        return false;
    }
    CourseDecoding result;
    result.announcedCount = qFromLittleEndian<qint32>(bytes.constData());
    if (result.announcedCount < 0) {
        *error = QStringLiteral("negative record count %1").arg(result.announcedCount);
        return false;
    }
    // A file shorter than eight bytes cannot hold the marker, so it is read in the older layout.
    const bool marked = bytes.size() >= 8 && qFromLittleEndian<qint32>(bytes.constData() + 4) == CourseFormatMarker;
    result.layout = marked ? CourseLayout::Current : CourseLayout::Older;
    ByteReader reader(bytes);
    qint32 skipped = 0;
    // Reading past the count, and past the marker when there is one, puts the reader at the first
    // record; the values read here are discarded.
    reader.read(&skipped); // the count, read above
    if (marked)
        reader.read(&skipped);
    qint32 read = 0;
    for (; read < result.announcedCount; ++read) {
        CourseRecord record;
        QString recordError;
        // The body is read only when the label was, so recordError holds the first failure. A
        // record that fails is never handed to visit.
        if (!reader.read(&record.kind) || !reader.read(&record.learnedCount) || !reader.read(&record.state)) {
            recordError = QStringLiteral("truncated record");
        } else if (readText(reader, "label", &record.label, &recordError)) {
            readText(reader, "body", &record.body, &recordError);
        }
        if (!recordError.isEmpty()) {
            // Reading stops at the first bad record, but the call still succeeds. With 5 announced
            // and the fourth truncated, the result has readCount 3, whole false and a problem
            // naming record 4 of 5.
            result.problem = QStringLiteral("record %1 of %2: %3").arg(read + 1).arg(result.announcedCount).arg(recordError);
            break;
        }
        visit(record);
    }
    result.readCount = read;
    result.whole = read == result.announcedCount;
    *out = std::move(result);
    return true;
}

bool decodeCourse(const QByteArray &bytes, CourseDecoding *out, QString *error)
{
    // The reservation is capped at bytes.size() / 16, the smallest possible record. A count of
    // 1,000,000 in a 100-byte file reserves 6.
    QList<CourseRecord> records;
    // Nothing is reserved from the announced count beyond what the bytes can hold.
    if (bytes.size() >= 4)
        records.reserve(std::clamp<qsizetype>(qFromLittleEndian<qint32>(bytes.constData()), 0,
                                              bytes.size() / MinimumRecordBytes));
    if (!visitCourse(bytes, [&records](const CourseRecord &r) { records.append(r); }, out, error))
        return false;
    // Records are moved in only after visitCourse succeeded; on failure *out is left as it was.
    out->records = std::move(records);
    return true;
}

QByteArray encodeCourse(const QList<CourseRecord> &records)
{
    // The size is 8 bytes of count and marker, then per record 12 bytes for the three int32 fields
    // plus its two texts, so the buffer is reserved once.
    qsizetype size = 8;
    for (const CourseRecord &r : records)
        size += 12 + textBytes(r.label) + textBytes(r.body);
    QByteArray out;
    out.reserve(size);
    ByteWriter writer(out);
    writer.write<qint32>(qint32(records.size())).write<qint32>(CourseFormatMarker);
    for (const CourseRecord &r : records) {
        writer.write(r.kind).write(r.learnedCount).write(r.state);
        writeText(writer, r.label);
        writeText(writer, r.body);
    }
    return out;
}

} // namespace lirra

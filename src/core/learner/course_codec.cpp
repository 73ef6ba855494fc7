#include "core/learner/course_codec.h"

#include <QtEndian>

#include <algorithm>

namespace lirra {

namespace {

// Three int32 fields and two never-set texts of two bytes each.
constexpr qsizetype MinimumRecordBytes = 16;

class Reader {
public:
    Reader(const QByteArray &bytes, qsizetype pos) : m_data(bytes), m_pos(pos) {}

    qsizetype remaining() const { return m_data.size() - m_pos; }

    bool readInt16(qint16 *value)
    {
        if (remaining() < 2)
            return false;
        *value = qFromLittleEndian<qint16>(m_data.constData() + m_pos);
        m_pos += 2;
        return true;
    }

    bool readInt32(qint32 *value)
    {
        if (remaining() < 4)
            return false;
        *value = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return true;
    }

    QByteArray take(qsizetype count)
    {
        QByteArray value = m_data.mid(m_pos, count);
        m_pos += count;
        return value;
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos;
};

bool readText(Reader &reader, const char *what, std::optional<QByteArray> *value, QString *error)
{
    qint16 dims = 0;
    if (!reader.readInt16(&dims)) {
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
    if (!reader.readInt32(&count) || !reader.readInt32(&lowerBound)) {
        *error = QStringLiteral("truncated %1 header").arg(QLatin1String(what));
        return false;
    }
    if (lowerBound != 0) {
        *error = QStringLiteral("%1 has lower bound %2").arg(QLatin1String(what)).arg(lowerBound);
        return false;
    }
    if (count < 0 || count > reader.remaining()) {
        *error = QStringLiteral("%1 length %2 exceeds the %3 bytes that remain")
                     .arg(QLatin1String(what)).arg(count).arg(reader.remaining());
        return false;
    }
    *value = reader.take(count);
    return true;
}

void appendInt16(QByteArray &out, qint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    out.append(b, 2);
}

void appendInt32(QByteArray &out, qint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

void appendText(QByteArray &out, const std::optional<QByteArray> &value)
{
    if (!value) {
        appendInt16(out, 0);
        return;
    }
    appendInt16(out, 1);
    appendInt32(out, static_cast<qint32>(value->size()));
    appendInt32(out, 0);
    out.append(*value);
}

qsizetype textBytes(const std::optional<QByteArray> &value)
{
    return value ? 10 + value->size() : 2;
}

} // namespace

bool decodeCourse(const QByteArray &bytes, CourseDecoding *out, QString *error)
{
    QString reason;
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
    const bool marked = bytes.size() >= 8 && qFromLittleEndian<qint32>(bytes.constData() + 4) == CourseFormatMarker;
    result.layout = marked ? CourseLayout::Current : CourseLayout::Older;
    Reader reader(bytes, marked ? 8 : 4);
    result.records.reserve(std::min<qsizetype>(result.announcedCount, reader.remaining() / MinimumRecordBytes));
    for (qint32 i = 0; i < result.announcedCount; ++i) {
        CourseRecord record;
        QString recordError;
        if (!reader.readInt32(&record.kind) || !reader.readInt32(&record.learnedCount)
            || !reader.readInt32(&record.state)) {
            recordError = QStringLiteral("truncated record");
        } else if (readText(reader, "label", &record.label, &recordError)) {
            readText(reader, "body", &record.body, &recordError);
        }
        if (!recordError.isEmpty()) {
            result.problem = QStringLiteral("record %1 of %2: %3").arg(i + 1).arg(result.announcedCount).arg(recordError);
            break;
        }
        result.records.append(std::move(record));
    }
    result.whole = result.records.size() == result.announcedCount;
    *out = std::move(result);
    return true;
}

QByteArray encodeCourse(const QList<CourseRecord> &records)
{
    qsizetype size = 8;
    for (const CourseRecord &r : records)
        size += 12 + textBytes(r.label) + textBytes(r.body);
    QByteArray out;
    out.reserve(size);
    appendInt32(out, static_cast<qint32>(records.size()));
    appendInt32(out, CourseFormatMarker);
    for (const CourseRecord &r : records) {
        appendInt32(out, r.kind);
        appendInt32(out, r.learnedCount);
        appendInt32(out, r.state);
        appendText(out, r.label);
        appendText(out, r.body);
    }
    return out;
}

} // namespace lirra

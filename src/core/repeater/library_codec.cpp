#include "core/repeater/library_codec.h"

#include <QFile>
#include <QtEndian>

namespace lirra {

namespace {

constexpr qsizetype RecordFixedBytes = 26; // three int16 fields and two array headers of 10 bytes

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_data(bytes) {}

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

    bool readBytes(qsizetype count, QByteArray *value)
    {
        if (count < 0 || count > remaining())
            return false;
        *value = m_data.mid(m_pos, count);
        m_pos += count;
        return true;
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

bool readByteArray(Reader &reader, const char *what, QByteArray *value, QString *error)
{
    qint16 dims = 0;
    qint32 count = 0;
    qint32 lowerBound = 0;
    if (!reader.readInt16(&dims) || !reader.readInt32(&count) || !reader.readInt32(&lowerBound)) {
        *error = QStringLiteral("truncated %1 header").arg(QLatin1String(what));
        return false;
    }
    if (dims != 1) {
        *error = QStringLiteral("%1 has %2 dimensions, expected 1").arg(QLatin1String(what)).arg(dims);
        return false;
    }
    if (lowerBound != 0) {
        *error = QStringLiteral("%1 has lower bound %2, expected 0").arg(QLatin1String(what)).arg(lowerBound);
        return false;
    }
    if (count < 0 || count > reader.remaining()) {
        *error = QStringLiteral("%1 length %2 exceeds the %3 bytes that remain")
                     .arg(QLatin1String(what)).arg(count).arg(reader.remaining());
        return false;
    }
    reader.readBytes(count, value);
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

void appendByteArray(QByteArray &out, const QByteArray &value)
{
    appendInt16(out, 1);
    appendInt32(out, static_cast<qint32>(value.size()));
    appendInt32(out, 0);
    out.append(value);
}

} // namespace

bool decodeLibrary(const QByteArray &bytes, LibraryContent *out, QString *error)
{
    QString reason;
    if (!error)
        error = &reason;
    Reader reader(bytes);
    qint32 count = 0;
    if (!reader.readInt32(&count)) {
        *error = bytes.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("truncated node count");
        return false;
    }
    if (count < 1) {
        *error = QStringLiteral("node count %1 is below 1").arg(count);
        return false;
    }
    // Each node needs 8 bytes in the two arrays and at least 26 bytes of record.
    if (qint64(count) * (8 + RecordFixedBytes) > reader.remaining()) {
        *error = QStringLiteral("node count %1 needs more than the %2 bytes that remain")
                     .arg(count).arg(reader.remaining());
        return false;
    }
    LibraryContent content;
    content.savedTextLength.resize(count);
    content.spareLong.resize(count);
    content.nodes.resize(count);
    for (qint32 &v : content.savedTextLength)
        reader.readInt32(&v);
    for (qint32 &v : content.spareLong)
        reader.readInt32(&v);
    for (qint32 i = 0; i < count; ++i) {
        NodeRecord &node = content.nodes[i];
        if (!reader.readInt16(&node.expanded) || !reader.readInt16(&node.relativeIndex)
            || !reader.readInt16(&node.relation)) {
            *error = QStringLiteral("node %1: truncated record").arg(i + 1);
            return false;
        }
        QString fieldError;
        if (!readByteArray(reader, "caption", &node.caption, &fieldError)
            || !readByteArray(reader, "text", &node.richText, &fieldError)) {
            *error = QStringLiteral("node %1: %2").arg(i + 1).arg(fieldError);
            return false;
        }
    }
    *out = std::move(content);
    return true;
}

QByteArray encodeLibrary(const LibraryContent &content)
{
    Q_ASSERT(content.savedTextLength.size() == content.nodes.size());
    Q_ASSERT(content.spareLong.size() == content.nodes.size());
    qsizetype size = 4 + 8 * content.nodes.size();
    for (const NodeRecord &node : content.nodes)
        size += RecordFixedBytes + node.caption.size() + node.richText.size();
    QByteArray out;
    out.reserve(size);
    appendInt32(out, static_cast<qint32>(content.nodes.size()));
    for (qint32 v : content.savedTextLength)
        appendInt32(out, v);
    for (qint32 v : content.spareLong)
        appendInt32(out, v);
    for (const NodeRecord &node : content.nodes) {
        appendInt16(out, node.expanded);
        appendInt16(out, node.relativeIndex);
        appendInt16(out, node.relation);
        appendByteArray(out, node.caption);
        appendByteArray(out, node.richText);
    }
    return out;
}

QByteArray libraryTemplate()
{
    QFile file(QStringLiteral(":/lirra/template.lrt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the library template resource is missing from the build");
    return file.readAll();
}

} // namespace lirra

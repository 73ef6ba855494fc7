/*
 * Reads and writes the whole text library file in the layout its header gives. decodeLibrary
 * checks every count against the bytes that remain before it reads or allocates anything.
 * encodeLibrary writes the same layout back, and appendByteArray writes each array header exactly
 * as readByteArray demands it (dims 1, the count, lower bound 0). Both go through ByteReader and
 * ByteWriter.
 */
#include "core/repeater/library_codec.h"

#include "core/common/byte_stream.h"

#include <QFile>

namespace lirra {

namespace {

// The 26 bytes are 6 for the three int16 fields plus two headers of 2 + 4 + 4 bytes. A record with
// a 5-byte caption and a 100-byte text therefore takes 26 + 5 + 100 = 131 bytes.
constexpr qsizetype RecordFixedBytes = 26; // three int16 fields and two array headers of 10 bytes

// Reads one array header and then its bytes into *value. On a bad header it puts a message naming
// `what` into *error and returns false without reading any payload.
bool readByteArray(ByteReader &reader, const QString &what, QByteArray *value, QString *error)
{
    qint16 dims = 0;
    qint32 count = 0;
    qint32 lowerBound = 0;
    if (!reader.read(&dims) || !reader.read(&count) || !reader.read(&lowerBound)) {
        *error = QStringLiteral("%1的头部不完整").arg(what);
        return false;
    }
    if (dims != 1) {
        *error = QStringLiteral("%1是 %2 维数组，应为 1 维").arg(what).arg(dims);
        return false;
    }
    if (lowerBound != 0) {
        *error = QStringLiteral("%1的下标从 %2 开始，应从 0 开始").arg(what).arg(lowerBound);
        return false;
    }
    // Checked before readBytes, so a damaged count can never reach past the end of the data and
    // the result of readBytes needs no check. A negative count is refused here as well.
    if (count < 0 || count > reader.remaining()) {
        *error = QStringLiteral("%1长 %2 字节，超过剩下的 %3 字节").arg(what).arg(count).arg(reader.remaining());
        return false;
    }
    reader.readBytes(count, value);
    return true;
}

void appendByteArray(ByteWriter &out, const QByteArray &value)
{
    // Writes dimension 1 and lower bound 0 every time, which is the only header readByteArray
    // accepts.
    out.write<qint16>(1).write<qint32>(static_cast<qint32>(value.size())).write<qint32>(0).writeBytes(value);
}

} // namespace

bool decodeLibrary(const QByteArray &bytes, LibraryContent *out, QString *error)
{
    // A null error pointer is allowed: the messages then go into a local string and are dropped.
    QString reason;
    if (!error)
        error = &reason;
    ByteReader reader(bytes);
    qint32 count = 0;
    if (!reader.read(&count)) {
        *error = bytes.isEmpty() ? QStringLiteral("文件是空的") : QStringLiteral("节点数不完整");
        return false;
    }
    if (count < 1) {
        *error = QStringLiteral("节点数 %1 小于 1").arg(count);
        return false;
    }
    // Each node needs 8 bytes in the two arrays and at least 26 bytes of record.
    if (qint64(count) * (8 + RecordFixedBytes) > reader.remaining()) {
        *error = QStringLiteral("%1 个节点需要的字节超过剩下的 %2 字节").arg(count).arg(reader.remaining());
        return false;
    }
    // Decoding goes into a local, so *out stays untouched on every failure path and receives the
    // content by move only at the end.
    LibraryContent content;
    content.savedTextLength.resize(count);
    content.spareLong.resize(count);
    content.nodes.resize(count);
    // These reads are left unchecked because the size test guaranteed at least 34 bytes per node.
    // For example, a count of 2 needs 68 bytes after the count field.
    for (qint32 &v : content.savedTextLength)
        reader.read(&v);
    for (qint32 &v : content.spareLong)
        reader.read(&v);
    for (qint32 i = 0; i < count; ++i) {
        NodeRecord &node = content.nodes[i];
        // Each record is still checked on its own, because a long caption or text in an earlier
        // record can use up bytes that the size test counted for later nodes.
        if (!reader.read(&node.expanded) || !reader.read(&node.relativeIndex) || !reader.read(&node.relation)) {
            *error = QStringLiteral("第 %1 个节点的记录不完整").arg(i + 1);
            return false;
        }
        QString fieldError;
        if (!readByteArray(reader, QStringLiteral("标题"), &node.caption, &fieldError)
            || !readByteArray(reader, QStringLiteral("课文"), &node.richText, &fieldError)) {
            *error = QStringLiteral("第 %1 个节点：%2").arg(i + 1).arg(fieldError);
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
    // The size is exact: 4 for the count, 8 per node for the two arrays, then 26 plus both
    // payloads per record. One node with a 5-byte caption and a 100-byte text gives 4 + 8 + 131 =
    // 143, so reserve needs only one allocation.
    qsizetype size = 4 + 8 * content.nodes.size();
    for (const NodeRecord &node : content.nodes)
        size += RecordFixedBytes + node.caption.size() + node.richText.size();
    QByteArray bytes;
    bytes.reserve(size);
    ByteWriter out(bytes);
    out.write<qint32>(static_cast<qint32>(content.nodes.size()));
    for (qint32 v : content.savedTextLength)
        out.write(v);
    for (qint32 v : content.spareLong)
        out.write(v);
    for (const NodeRecord &node : content.nodes) {
        out.write(node.expanded).write(node.relativeIndex).write(node.relation);
        appendByteArray(out, node.caption);
        appendByteArray(out, node.richText);
    }
    return bytes;
}

QByteArray libraryTemplate()
{
    // Reads the template from the Qt resource built into the program. If the resource cannot be
    // opened, qFatal stops the program instead of returning bytes.
    QFile file(QStringLiteral(":/lirra/template.lrt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the library template resource is missing from the build");
    return file.readAll();
}

} // namespace lirra

#include "core/richtext/ole_package.h"

#include "core/common/code_page.h"

#include <QtEndian>

namespace lirra {

namespace {

constexpr quint32 OleVersion = 0x0501;
constexpr quint32 FormatEmbedded = 2;

void appendU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendPrefixedString(QByteArray &out, const QByteArray &text)
{
    appendU32(out, static_cast<quint32>(text.size() + 1));
    out.append(text);
    out.append('\0');
}

class Cursor {
public:
    explicit Cursor(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    bool u16(quint16 *value)
    {
        if (remaining() < 2)
            return false;
        *value = qFromLittleEndian<quint16>(m_bytes.constData() + m_pos);
        m_pos += 2;
        return true;
    }
    bool u32(quint32 *value)
    {
        if (remaining() < 4)
            return false;
        *value = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool bytes(quint32 count, QByteArray *out)
    {
        if (static_cast<quint64>(count) > static_cast<quint64>(remaining()))
            return false;
        *out = m_bytes.mid(m_pos, count);
        m_pos += count;
        return true;
    }
    bool zeroTerminated(QByteArray *out)
    {
        const qsizetype end = m_bytes.indexOf('\0', m_pos);
        if (end < 0)
            return false;
        *out = m_bytes.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }
    bool prefixedString(QByteArray *out)
    {
        quint32 length = 0;
        if (!u32(&length) || !bytes(length, out))
            return false;
        if (out->endsWith('\0'))
            out->chop(1);
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray makeOlePackage(const QString &fileName, const QByteArray &fileData)
{
    const QByteArray name = toCp936(fileName);
    QByteArray native;
    appendU16(native, 2);
    native.append(name).append('\0');
    native.append(name).append('\0');
    appendU32(native, 0x00030000);
    appendU32(native, static_cast<quint32>(name.size() + 1));
    native.append(name).append('\0');
    appendU32(native, static_cast<quint32>(fileData.size()));
    native.append(fileData);
    appendU16(native, 0);

    QByteArray out;
    appendU32(out, OleVersion);
    appendU32(out, FormatEmbedded);
    appendPrefixedString(out, "Package");
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, static_cast<quint32>(native.size()));
    out.append(native);
    appendU32(out, OleVersion);
    appendU32(out, 0);
    return out;
}

bool parseOlePackage(const QByteArray &bytes, QString *fileName, QByteArray *fileData)
{
    Cursor in(bytes);
    quint32 version = 0, format = 0, nativeSize = 0, flags = 0, tempLength = 0, dataSize = 0;
    quint16 signature = 0;
    QByteArray className, topic, item, native, label, sourcePath, tempPath, data;
    if (!in.u32(&version) || !in.u32(&format) || format != FormatEmbedded
        || !in.prefixedString(&className) || className != "Package" || !in.prefixedString(&topic)
        || !in.prefixedString(&item) || !in.u32(&nativeSize) || !in.bytes(nativeSize, &native))
        return false;
    Cursor n(native);
    if (!n.u16(&signature) || !n.zeroTerminated(&label) || !n.zeroTerminated(&sourcePath)
        || !n.u32(&flags) || !n.u32(&tempLength) || !n.bytes(tempLength, &tempPath)
        || !n.u32(&dataSize) || !n.bytes(dataSize, &data))
        return false;
    *fileName = fromCp936(label);
    *fileData = data;
    return true;
}

} // namespace lirra

/*
 * Writes and reads the OLE 1 package stream that wraps an embedded file. makeOlePackage builds the
 * package's native data first, then wraps it in the stream header and an empty presentation.
 * parseOlePackage walks the same layout with ByteReader and checks each read.
 */
#include "core/richtext/ole_package.h"

#include "core/common/byte_stream.h"
#include "core/common/code_page.h"

namespace lirra {

namespace {

constexpr quint32 OleVersion = 0x0501;
constexpr quint32 FormatEmbedded = 2;

void appendPrefixedString(ByteWriter &out, const QByteArray &text)
{
    // The length counts the zero byte written after the text, so "Package" is written with length
    // 8.
    out.write(static_cast<quint32>(text.size() + 1)).writeBytes(text).write<char>('\0');
}

// A 32-bit length, then that many bytes of which a final zero byte is dropped.
bool readPrefixedString(ByteReader &in, QByteArray *out)
{
    quint32 length = 0;
    if (!in.read(&length) || !in.readBytes(length, out))
        return false;
    if (out->endsWith('\0'))
        out->chop(1);
    return true;
}

} // namespace

QByteArray makeOlePackage(const QString &fileName, const QByteArray &fileData)
{
    const QByteArray name = toCp936(fileName);
    const QByteArray zeroTerminatedName = name + '\0';
    QByteArray native;
    ByteWriter(native)
        .write<quint16>(2)
        .writeBytes(zeroTerminatedName)
        .writeBytes(zeroTerminatedName)
        .write<quint32>(0x00030000)
        .write(static_cast<quint32>(zeroTerminatedName.size()))
        .writeBytes(zeroTerminatedName)
        .write(static_cast<quint32>(fileData.size()))
        .writeBytes(fileData)
        .write<quint16>(0);

    QByteArray bytes;
    ByteWriter out(bytes);
    out.write(OleVersion).write(FormatEmbedded);
    appendPrefixedString(out, "Package");
    // Topic and item are empty: each is a zero length with no bytes.
    out.write<quint32>(0).write<quint32>(0).write(static_cast<quint32>(native.size())).writeBytes(native);
    // The empty presentation is the version followed by format 0.
    out.write(OleVersion).write<quint32>(0);
    return bytes;
}

bool parseOlePackage(const QByteArray &bytes, QString *fileName, QByteArray *fileData)
{
    ByteReader in(bytes);
    quint32 version = 0, format = 0, nativeSize = 0, flags = 0, tempLength = 0, dataSize = 0;
    quint16 signature = 0;
    QByteArray className, topic, item, native, label, sourcePath, tempPath, data;
    // Only the format and the class name are compared; the version is read but not checked.
    if (!in.read(&version) || !in.read(&format) || format != FormatEmbedded
        || !readPrefixedString(in, &className) || className != "Package" || !readPrefixedString(in, &topic)
        || !readPrefixedString(in, &item) || !in.read(&nativeSize) || !in.readBytes(nativeSize, &native))
        return false;
    ByteReader n(native);
    // The signature, flags and temporary path are read only to step past them; just the label and
    // the data are kept.
    if (!n.read(&signature) || !n.readZeroTerminated(&label) || !n.readZeroTerminated(&sourcePath)
        || !n.read(&flags) || !n.read(&tempLength) || !n.readBytes(tempLength, &tempPath)
        || !n.read(&dataSize) || !n.readBytes(dataSize, &data))
        return false;
    *fileName = fromCp936(label);
    *fileData = data;
    // Both outputs are assigned only after every read has succeeded.
    return true;
}

} // namespace lirra

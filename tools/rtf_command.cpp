#include "tool_commands.h"

#include "core/common/atomic_file.h"
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"

namespace lirra::tool {

namespace {

// An RTF file is 7-bit text whose \bin data are raw bytes: each byte becomes one character. A
// file that starts with the UTF-16LE byte-order mark (a lesson text saved from a library) is
// read as UTF-16LE.
bool readRtfFile(const QString &path, QString *rtf)
{
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, &bytes, &error, MaxRtfFileBytes)) {
        printError(QStringLiteral("%1: cannot read: %2\n").arg(path, error));
        return false;
    }
    if (bytes.startsWith("\xff\xfe"))
        *rtf = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else
        *rtf = QString::fromLatin1(bytes);
    return true;
}

int rtfText(const QString &path)
{
    QString rtf;
    if (!readRtfFile(path, &rtf))
        return 1;
    printOut(readRtf(rtf).plainText());
    return 0;
}

int rtfNormalize(const QString &in, const QString &out)
{
    QString rtf;
    if (!readRtfFile(in, &rtf))
        return 1;
    QString error;
    if (!writeFileAtomically(out, writeRtf(readRtf(rtf)).toLatin1(), &error)) {
        printError(QStringLiteral("%1: cannot write: %2\n").arg(out, error));
        return 1;
    }
    return 0;
}

} // namespace

int runRtf(const QStringList &arguments)
{
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("text") && arguments.size() == 2)
        return rtfText(arguments[1]);
    if (verb == QLatin1String("normalize") && arguments.size() == 3)
        return rtfNormalize(arguments[1], arguments[2]);
    printError(QStringLiteral("usage: lirra-tool rtf text FILE | rtf normalize IN OUT\n"));
    return 2;
}

} // namespace lirra::tool

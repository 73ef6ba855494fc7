/*
 * toBytes builds the fixed 44-byte PCM WAV header from a format and a data size, and parse reads
 * one back. Each field sits at a fixed offset and is little-endian. parse accepts only the
 * canonical layout and a format that passes isValid.
 */
#include "core/media/wav_header.h"

#include "core/common/byte_stream.h"

#include <QtEndian>

namespace lirra {

QByteArray WavHeader::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(SizeBytes);
    // 36 is 44 − 8: the RIFF size counts every byte after the "RIFF" tag and the size field
    // itself. 16 is the fmt chunk's length, and 1 is the PCM format tag.
    ByteWriter(bytes)
        .writeBytes("RIFF")
        .write<quint32>(dataBytes + 36)
        .writeBytes("WAVEfmt ")
        .write<quint32>(16)
        .write<quint16>(1)
        .write(static_cast<quint16>(format.channels))
        .write(static_cast<quint32>(format.sampleRateHz))
        .write(static_cast<quint32>(format.bytesPerSecond()))
        .write(static_cast<quint16>(format.blockAlignBytes()))
        .write(static_cast<quint16>(format.bitsPerSample))
        .writeBytes("data")
        .write<quint32>(dataBytes);
    return bytes;
}

std::optional<WavHeader> WavHeader::parse(const QByteArray &bytes)
{
    if (bytes.size() < SizeBytes)
        return std::nullopt;
    const char *p = bytes.constData();
    // The offsets follow the canonical layout. The RIFF size at byte 4 and the derived rate fields
    // at 28 and 32 are not checked.
    if (qstrncmp(p, "RIFF", 4) != 0 || qstrncmp(p + 8, "WAVEfmt ", 8) != 0
        || qFromLittleEndian<quint32>(p + 16) != 16 || qFromLittleEndian<quint16>(p + 20) != 1
        || qstrncmp(p + 36, "data", 4) != 0)
        return std::nullopt;
    WavHeader header;
    header.format.channels = qFromLittleEndian<quint16>(p + 22);
    header.format.sampleRateHz = static_cast<int>(qFromLittleEndian<quint32>(p + 24));
    header.format.bitsPerSample = qFromLittleEndian<quint16>(p + 34);
    header.dataBytes = qFromLittleEndian<quint32>(p + 40);
    // The read fields can still form an impossible format, so the result is checked once more
    // before it is returned.
    if (!header.format.isValid())
        return std::nullopt;
    return header;
}

} // namespace lirra

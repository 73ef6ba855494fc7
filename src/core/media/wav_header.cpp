#include "core/media/wav_header.h"

#include <QtEndian>

namespace lirra {

namespace {
void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
} // namespace

QByteArray WavHeader::toBytes() const
{
    QByteArray out;
    out.reserve(SizeBytes);
    out.append("RIFF", 4);
    put32(out, dataBytes + 36);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<quint16>(format.channels));
    put32(out, static_cast<quint32>(format.sampleRateHz));
    put32(out, static_cast<quint32>(format.bytesPerSecond()));
    put16(out, static_cast<quint16>(format.blockAlignBytes()));
    put16(out, static_cast<quint16>(format.bitsPerSample));
    out.append("data", 4);
    put32(out, dataBytes);
    return out;
}

std::optional<WavHeader> WavHeader::parse(const QByteArray &bytes)
{
    if (bytes.size() < SizeBytes)
        return std::nullopt;
    const char *p = bytes.constData();
    if (qstrncmp(p, "RIFF", 4) != 0 || qstrncmp(p + 8, "WAVEfmt ", 8) != 0
        || qFromLittleEndian<quint32>(p + 16) != 16 || qFromLittleEndian<quint16>(p + 20) != 1
        || qstrncmp(p + 36, "data", 4) != 0)
        return std::nullopt;
    WavHeader header;
    header.format.channels = qFromLittleEndian<quint16>(p + 22);
    header.format.sampleRateHz = static_cast<int>(qFromLittleEndian<quint32>(p + 24));
    header.format.bitsPerSample = qFromLittleEndian<quint16>(p + 34);
    header.dataBytes = qFromLittleEndian<quint32>(p + 40);
    if (!header.format.isValid())
        return std::nullopt;
    return header;
}

} // namespace lirra

/*
 * A WAV file is read as a flat run of 16-bit little-endian values starting after 44 bytes. Only
 * the bits field of the header is looked at. 8-bit lesson copies are reported without being read,
 * and a read that comes up short leaves zeros.
 */
#include "core/media/wav_reader.h"

#include <QFile>
#include <QtEndian>

namespace lirra {

WavReader::Result WavReader::read(const QString &path, Kind kind, QList<qint16> &samples)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    const qint64 lengthBytes = file.size();
    const QByteArray header = file.read(44);
    if (lengthBytes < 44 || header.size() != 44) {
        result.error = QStringLiteral("%1 is shorter than a WAV header").arg(path);
        return result;
    }
    // The bits field at byte 34 is taken even when the rest of the header is not a valid WAV
    // header.
    result.bitsPerSample = qFromLittleEndian<quint16>(header.constData() + 34);
    // A trailing odd byte is dropped: a file of 1045 bytes gives (1045 − 44) / 2 = 500 values.
    result.sampleCount = static_cast<qsizetype>((lengthBytes - 44) / 2);
    result.ok = true;
    // The result counts as success but samplesRead stays false, and the caller's buffer is left as
    // it was.
    if (kind == Kind::LessonCopy && result.bitsPerSample == 8)
        return result;

    // The count comes from the file's own length, so the bytes are there; a read that ends
    // early (the file shrank meanwhile) leaves zeros.
    QList<qint16> values(result.sampleCount + 1, 0);
    const qint64 wantBytes = static_cast<qint64>(result.sampleCount) * 2;
    const qint64 gotBytes = file.read(reinterpret_cast<char *>(values.data()), wantBytes);
    if (gotBytes < 0) {
        result.ok = false;
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    // The bytes were copied raw, so a big-endian host must swap every value.
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (qint16 &v : values)
            v = qFromLittleEndian(v);
    }
    // Zero-filling from the first value not fully read means a short read leaves no stale data.
    // The file was opened before the read, so gotBytes is at most wantBytes.
    if (gotBytes < wantBytes)
        std::fill(values.begin() + gotBytes / 2, values.end(), qint16(0));
    // samples is assigned only here, so every early return leaves the caller's list unchanged.
    samples = std::move(values);
    result.samplesRead = true;
    return result;
}

} // namespace lirra

#pragma once
// Fixtures shared by the media tests and benchmarks: a mono ramp whose sample value is its own index, so a
// captured sample tells where in the source it came from, and mpv options that write exactly what
// was played to a file.

#include "core/media/wav_header.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QVector>
#include <cstring>

namespace lirra::test {

// Writes `samples` 16-bit mono samples 0, 1, 2 … at rateHz (samples must stay below 32768).
inline bool writeRampWav(const QString &path, int rateHz, int samples)
{
    QByteArray pcm;
    pcm.reserve(2 * samples);
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(i);
        pcm.append(char(v & 0xff));
        pcm.append(char((v >> 8) & 0xff));
    }
    WavHeader header;
    header.format = PcmFormat{rateHz, 1, 16};
    header.dataBytes = quint32(pcm.size());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header.toBytes() + pcm) == WavHeader::SizeBytes + pcm.size();
}

// mpv options that capture the played sound, mono 16-bit at rateHz, into outPath.
inline QMap<QString, QString> pcmCaptureOptions(const QString &outPath, int rateHz)
{
    return {{QStringLiteral("ao"), QStringLiteral("pcm")},
            {QStringLiteral("ao-pcm-file"), outPath},
            {QStringLiteral("audio-format"), QStringLiteral("s16")},
            {QStringLiteral("audio-channels"), QStringLiteral("mono")},
            {QStringLiteral("audio-samplerate"), QString::number(rateHz)}};
}

// mpv options that send the played sound, mono 16-bit at rateHz, through SDL's disk driver to
// outPath as raw samples at a sound card's pace (ao=pcm writes as fast as it can). Sets the SDL
// environment of this process for the next player's output, so one such player at a time.
inline QMap<QString, QString> realTimeCaptureOptions(const QString &outPath, int rateHz)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outPath));
    qunsetenv("SDL_DISKAUDIODELAY");
    return {{QStringLiteral("ao"), QStringLiteral("sdl")},
            {QStringLiteral("audio-format"), QStringLiteral("s16")},
            {QStringLiteral("audio-channels"), QStringLiteral("mono")},
            {QStringLiteral("audio-samplerate"), QString::number(rateHz)}};
}

// The samples captured into path: a WAV written by ao=pcm (its header may carry an extensible
// format chunk, so the data chunk is searched for) or the raw samples of SDL's disk driver.
inline QVector<qint16> readCapturedSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("RIFF")) {
        const qsizetype data = bytes.indexOf("data", 12);
        bytes = data < 0 ? QByteArray() : bytes.mid(data + 8);
    }
    QVector<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

} // namespace lirra::test

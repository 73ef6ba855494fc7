#pragma once
// Reads the samples of a WAV file the way the waveform views do: a file of L bytes holds
// (L - 44) / 2 signed 16-bit little-endian values from byte 44, whatever its header says.

#include <QList>
#include <QString>

namespace lirra {

class WavReader {
public:
    enum class Kind {
        LessonCopy,   // an 8-bit file is not read: the caller's buffer keeps what it held
        OwnRecording, // always read as 16-bit
    };

    struct Result {
        bool ok = false;
        bool samplesRead = false; // false for an 8-bit lesson copy
        qsizetype sampleCount = 0; // N = (L - 44) / 2
        int bitsPerSample = 0;     // the header field at byte 34
        QString error;
    };

    // On success with samplesRead, samples holds N + 1 values: the N values of the file and a
    // trailing 0. On failure (missing, unreadable or shorter than 44 bytes) samples is unchanged.
    static Result read(const QString &path, Kind kind, QList<qint16> &samples);
};

} // namespace lirra

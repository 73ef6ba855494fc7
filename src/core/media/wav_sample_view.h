#pragma once
// A read-only, memory-mapped view of a scratch WAV for the waveform views. A file of L bytes holds
// N = (L - 44) / 2 signed 16-bit little-endian values from byte 44, one run whatever the channels
// (a trailing odd byte is no sample). Nothing is read until a sample is asked for, so drawing a
// strip touches only the pages of the samples it draws; read-ahead is turned off for the mapping.
//
// The view keeps the file open and mapped: close() it before the file is deleted or rewritten.

#include "core/media/wav_header.h"

#include <QFile>
#include <QString>
#include <optional>

namespace lirra {

class WavSampleView {
public:
    WavSampleView() = default;
    ~WavSampleView();
    WavSampleView(const WavSampleView &) = delete;
    WavSampleView &operator=(const WavSampleView &) = delete;

    // Maps path. False (and error set, in English, for logs) when the file is missing, not a
    // regular file, unreadable or shorter than 44 bytes; the view is then closed. A header-only
    // file opens with no samples. Any earlier mapping is released first.
    bool open(const QString &path, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_bytes != nullptr; }

    qint64 fileBytes() const { return m_fileBytes; }     // L
    qint64 sampleCount() const { return m_sampleCount; } // N
    int bitsPerSample() const { return m_bitsPerSample; } // the header field at byte 34
    // The canonical header when the first 44 bytes are one (the decoder writes one), else nullopt.
    const std::optional<WavHeader> &header() const { return m_header; }

    // Sample i, 0 <= i < sampleCount(); 0 outside that range or when closed.
    qint16 sampleAt(qint64 index) const;

    // Drops the pages touched so far from the process's resident memory (they are clean and are
    // read again when needed). Call after a drawing.
    void releasePages() const;

private:
    QFile m_file;
    const uchar *m_bytes = nullptr;
    qint64 m_fileBytes = 0;
    qint64 m_sampleCount = 0;
    int m_bitsPerSample = 0;
    std::optional<WavHeader> m_header;
};

} // namespace lirra

#pragma once
// One wave-audio device of the command-string interface: a take in a PCM format, recorded from
// and played to a WaveDevice. The take's samples live in a scratch file, never all in memory,
// so an hour-long take costs no more memory than a second of it; "save" writes it as a
// canonical WAV file.

#include "core/media/pcm_format.h"
#include "core/recorder/mci_error.h"

#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace lirra {

class WaveDevice;

class WaveAudioDevice {
public:
    enum class Mode { Stopped, Recording, Playing };

    // The largest take a canonical WAV file can hold, in bytes (its sizes are 32-bit).
    static constexpr qint64 MaxTakeBytes = qint64(0xFFFFFFFFu) - 36;

    // scratchFolder holds the take while it exists. A new device is stopped with an empty take
    // of 11025 samples per second, 8-bit mono.
    WaveAudioDevice(std::unique_ptr<WaveDevice> device, QString scratchFolder);
    ~WaveAudioDevice();
    WaveAudioDevice(const WaveAudioDevice &) = delete;
    WaveAudioDevice &operator=(const WaveAudioDevice &) = delete;

    const PcmFormat &format() const { return m_format; }
    // Changes the format. Refused while recording or playing (DeviceNotReady) and while the take
    // holds sound in another format (UnsupportedFunction); the format must be valid.
    MciError setFormat(const PcmFormat &format);

    Mode mode() const { return m_mode; }
    qint64 lengthBytes() const { return m_lengthBytes; }
    // While recording: the end of what was captured; while playing: where playback is.
    qint64 positionBytes() const;

    // Moves the position (ends recording or playback first); bytes beyond the take are refused.
    MciError seekBytes(qint64 bytes);
    // Records from the position on; what followed the position is replaced.
    MciError record();
    // Plays from fromBytes (rounded down to a whole frame) to the end of the take; the mode
    // returns to stopped by itself at the end.
    MciError play(qint64 fromBytes);
    MciError stop();
    // Writes the take as a canonical WAV file, atomically: on failure no file is left at path.
    MciError save(const QString &path);

    // The frame at or before bytes.
    qint64 alignDown(qint64 bytes) const { return bytes - bytes % m_format.blockAlignBytes(); }

private:
    void appendCaptured(const QByteArray &pcm);
    void feedPlayback();
    void finishPlayback();
    bool ensureScratchFile();

    std::unique_ptr<WaveDevice> m_device;
    QString m_scratchFolder;
    std::unique_ptr<QTemporaryFile> m_take;
    PcmFormat m_format{11025, 1, 8};
    Mode m_mode = Mode::Stopped;
    qint64 m_lengthBytes = 0;
    qint64 m_positionBytes = 0;
    qint64 m_playStartBytes = 0;
    qint64 m_fedBytes = 0; // next byte of the take to queue while playing
};

} // namespace lirra

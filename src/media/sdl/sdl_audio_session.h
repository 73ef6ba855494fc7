#pragma once
// Holds SDL's audio subsystem open for as long as the object lives. SDL counts initialisations
// itself, so every device object keeps one session and the subsystem shuts down with the last
// one; the driver (SDL_AUDIODRIVER: a desktop server, "disk" or "dummy") is chosen when the first
// session of a run starts. Audio only: no video or event subsystem, no signal handlers.

#include "core/media/pcm_format.h"

#include <QString>
#include <memory>

namespace lirra::media {

class SdlAudioSession {
public:
    SdlAudioSession();
    ~SdlAudioSession();
    SdlAudioSession(const SdlAudioSession &) = delete;
    SdlAudioSession &operator=(const SdlAudioSession &) = delete;

    bool isValid() const { return m_valid; }
    const QString &error() const { return m_error; }

    // SDL's last error text.
    static QString lastError();

    // Opens the default device of the kind asked for in exactly format (SDL converts to what the
    // device takes), paused, starting *session first when there is none. Returns the device id,
    // 0 on failure with the reason in *error (a session that could not start is dropped).
    // bufferFrames is the device buffer chosen: about 50 ms of sound.
    static quint32 openDevice(std::unique_ptr<SdlAudioSession> *session, const PcmFormat &format,
                              bool capture, int *bufferFrames, QString *error);

private:
    bool m_valid = false;
    QString m_error;
};

} // namespace lirra::media

/*
 * Starts SDL's audio subsystem once per session object and opens output or capture devices in
 * SDL's queue mode. openDevice() creates the caller's session on first use, and drops it again
 * when SDL cannot start, so a later call retries. It then checks the format and asks SDL for the
 * device.
 */
#include "media/sdl/sdl_audio_session.h"

#include <SDL.h>

namespace lirra::media {

SdlAudioSession::SdlAudioSession()
{
    // Keeps SDL from installing its own SIGINT and SIGTERM handlers, which leaves signals to the
    // application.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        m_valid = true;
    else
        m_error = lastError();
}

SdlAudioSession::~SdlAudioSession()
{
    // Only a successful init is matched by a quit, which keeps SDL's init count balanced.
    if (m_valid)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

QString SdlAudioSession::lastError()
{
    return QString::fromUtf8(SDL_GetError());
}

quint32 SdlAudioSession::openDevice(std::unique_ptr<SdlAudioSession> *session,
                                    const PcmFormat &format, bool capture, int *bufferFrames,
                                    QString *error)
{
    if (!*session)
        *session = std::make_unique<SdlAudioSession>();
    if (!(*session)->isValid()) {
        *error = (*session)->error();
        // The failed session is dropped so that the next openDevice() tries to start a new one.
        session->reset();
        return 0;
    }
    if (!format.isValid()) {
        *error = QStringLiteral("unsupported PCM format");
        return 0;
    }
    SDL_AudioSpec desired;
    SDL_zero(desired);
    desired.freq = format.sampleRateHz;
    desired.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    desired.channels = static_cast<Uint8>(format.channels);
    // The largest power of two not above 50 ms of frames, at least 256.
    Uint16 frames = 256;
    // Doubles while the next size still fits in 1/20 s. At 44100 Hz that limit is 2205, so frames
    // goes 256, 512, 1024, 2048 and stops; 8000 Hz stays at 256. The 32768 cap keeps frames inside
    // Uint16.
    while (frames < 32768 && frames * 2 <= format.sampleRateHz / 20)
        frames = static_cast<Uint16>(frames * 2);
    desired.samples = frames;
    desired.callback = nullptr; // the queue interface: SDL_QueueAudio / SDL_DequeueAudio
    SDL_AudioSpec obtained;
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &desired, &obtained, 0);
    if (id == 0) {
        *error = lastError();
        return 0;
    }
    *bufferFrames = obtained.samples;
    return id;
}

} // namespace lirra::media

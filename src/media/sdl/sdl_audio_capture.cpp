/*
 * Opens an SDL capture device through the session helper, unpauses it, and polls its queue on a
 * precise 10 ms timer. Each poll emits the whole frames found there. Stopping pauses the device,
 * drains it once more, then closes it.
 */
#include "media/sdl/sdl_audio_capture.h"

#include "media/sdl/sdl_audio_session.h"

#include <SDL.h>

namespace lirra::media {

namespace {
constexpr int PollIntervalMs = 10;
}

SdlAudioCapture::SdlAudioCapture(QObject *parent) : QObject(parent)
{
    m_pollTimer.setInterval(PollIntervalMs);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &SdlAudioCapture::poll);
}

SdlAudioCapture::~SdlAudioCapture()
{
    m_pollTimer.stop();
    if (m_deviceId != 0)
        SDL_CloseAudioDevice(m_deviceId);
}

bool SdlAudioCapture::open(const PcmFormat &format)
{
    stop();
    m_error.clear();
    int bufferFrames = 0;
    // A zero id means no device opened; the reason is then in m_error.
    m_deviceId = SdlAudioSession::openDevice(&m_session, format, true, &bufferFrames, &m_error);
    if (m_deviceId == 0)
        return false;
    m_format = format;
    m_capturedBytes = 0;
    SDL_PauseAudioDevice(m_deviceId, 0);
    m_pollTimer.start();
    return true;
}

void SdlAudioCapture::stop()
{
    m_pollTimer.stop();
    if (m_deviceId == 0)
        return;
    // Pausing first keeps SDL's capture thread from adding to the queue while it is emptied.
    SDL_PauseAudioDevice(m_deviceId, 1);
    // This last poll delivers what remained in the paused queue before the device closes.
    poll();
    if (m_deviceId != 0) {
        SDL_CloseAudioDevice(m_deviceId);
        m_deviceId = 0;
    }
}

void SdlAudioCapture::poll()
{
    if (m_deviceId == 0)
        return;
    const int frameBytes = m_format.blockAlignBytes();
    const Uint32 available = SDL_GetQueuedAudioSize(m_deviceId);
    // Rounds down to whole frames, e.g. 1002 queued bytes with 4-byte frames gives 1000; the rest
    // stays queued for the next poll.
    const qsizetype wanted = qsizetype(available) - qsizetype(available) % frameBytes;
    if (wanted <= 0)
        return;
    QByteArray chunk(wanted, Qt::Uninitialized);
    const Uint32 got = SDL_DequeueAudio(m_deviceId, chunk.data(), static_cast<Uint32>(wanted));
    if (got == 0)
        return;
    // SDL may hand over fewer bytes than asked, so the chunk is cut to what arrived.
    chunk.truncate(got);
    m_capturedBytes += got;
    emit captured(chunk);
}

} // namespace lirra::media

/*
 * Plays PCM through one SDL output device in SDL's queue mode and reports progress by polling
 * rather than by callbacks. open() starts the device, queue() appends bytes and starts the poll
 * timer, and poll() turns the shrinking SDL queue into progressed() and, once the queue has stayed
 * empty for one device buffer, into a single drained(). open() resets the shared counters and
 * drain flag, and stop() closes the device and halts the timer.
 */
#include "media/sdl/sdl_audio_output.h"

#include "media/sdl/sdl_audio_session.h"

#include <SDL.h>

namespace lirra::media {

namespace {
constexpr int PollIntervalMs = 10;
}

SdlAudioOutput::SdlAudioOutput(QObject *parent) : QObject(parent)
{
    m_pollTimer.setInterval(PollIntervalMs);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &SdlAudioOutput::poll);
}

SdlAudioOutput::~SdlAudioOutput()
{
    stop();
}

bool SdlAudioOutput::open(const PcmFormat &format)
{
    stop();
    m_error.clear();
    int bufferFrames = 0;
    m_deviceId = SdlAudioSession::openDevice(&m_session, format, false, &bufferFrames, &m_error);
    if (m_deviceId == 0)
        return false;
    m_format = format;
    // The time one device buffer takes to play, plus one. For example, 2048 frames at 44100 Hz
    // give 2048000 / 44100 = 46, plus 1 makes 47 ms. poll() waits this long after the queue
    // empties before it emits drained().
    m_bufferMs = bufferFrames * 1000 / format.sampleRateHz + 1;
    SDL_PauseAudioDevice(m_deviceId, 0); // plays silence until bytes are queued
    m_drainPending = false;
    // The counters restart with each device, so playedBytes() counts from this open().
    m_queuedTotalBytes = 0;
    m_lastPlayedBytes = 0;
    return true;
}

bool SdlAudioOutput::queue(const QByteArray &pcm)
{
    if (m_deviceId == 0) {
        m_error = QStringLiteral("no output device is open");
        return false;
    }
    if (pcm.isEmpty())
        return true;
    if (SDL_QueueAudio(m_deviceId, pcm.constData(), static_cast<Uint32>(pcm.size())) != 0) {
        m_error = SdlAudioSession::lastError();
        return false;
    }
    m_queuedTotalBytes += pcm.size();
    m_drainPending = true;
    // New sound cancels any empty period poll() had begun timing, so the one-buffer wait starts
    // over after these bytes.
    m_emptySince.invalidate();
    if (!m_pollTimer.isActive())
        m_pollTimer.start();
    return true;
}

void SdlAudioOutput::stop()
{
    m_pollTimer.stop();
    m_drainPending = false;
    if (m_deviceId != 0) {
        SDL_CloseAudioDevice(m_deviceId);
        m_deviceId = 0;
    }
}

qint64 SdlAudioOutput::queuedBytes() const
{
    return m_deviceId == 0 ? 0 : qint64(SDL_GetQueuedAudioSize(m_deviceId));
}

qint64 SdlAudioOutput::playedBytes() const
{
    // Once the device is closed, the last value poll() saw is returned, so the count does not fall
    // back to zero after stop().
    if (m_deviceId == 0)
        return m_lastPlayedBytes;
    // Everything queued since open() minus what SDL still holds: 48000 queued with 8000 still
    // waiting gives 40000.
    return m_queuedTotalBytes - queuedBytes();
}

void SdlAudioOutput::poll()
{
    if (m_deviceId == 0) {
        m_pollTimer.stop();
        return;
    }
    const qint64 played = playedBytes();
    if (played != m_lastPlayedBytes) {
        m_lastPlayedBytes = played;
        emit progressed(played);
        if (m_deviceId == 0) // a receiver stopped the output
            return;
    }
    if (!m_drainPending || queuedBytes() > 0)
        return;
    // The device still holds up to one buffer of the last bytes when the queue empties.
    if (!m_emptySince.isValid()) {
        // The first empty poll only starts the clock. drained() needs a later poll after
        // m_bufferMs has passed.
        m_emptySince.start();
        return;
    }
    if (m_emptySince.elapsed() < m_bufferMs)
        return;
    // The flag is cleared before the emit, so drained() fires once per run of sound. The next
    // queue() arms it again.
    m_drainPending = false;
    m_pollTimer.stop();
    emit drained();
}

} // namespace lirra::media

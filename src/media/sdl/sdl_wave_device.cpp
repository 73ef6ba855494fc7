/*
 * Routes the WaveDevice interface to one SdlAudioCapture and one SdlAudioOutput. It forwards their
 * signals unchanged and copies their error text into m_error when a start or queue fails. Each
 * start first stops both, so capture and playback never run at the same time.
 */
#include "media/sdl/sdl_wave_device.h"

namespace lirra::media {

SdlWaveDevice::SdlWaveDevice(QObject *parent) : WaveDevice(parent)
{
    connect(&m_capture, &SdlAudioCapture::captured, this, &WaveDevice::captured);
    connect(&m_output, &SdlAudioOutput::progressed, this, &WaveDevice::playbackProgressed);
    connect(&m_output, &SdlAudioOutput::drained, this, &WaveDevice::drained);
}

bool SdlWaveDevice::startCapture(const PcmFormat &format)
{
    stop();
    if (m_capture.open(format))
        return true;
    m_error = m_capture.error();
    return false;
}

bool SdlWaveDevice::startPlayback(const PcmFormat &format)
{
    stop();
    if (m_output.open(format))
        return true;
    m_error = m_output.error();
    return false;
}

bool SdlWaveDevice::queue(const QByteArray &pcm)
{
    if (m_output.queue(pcm))
        return true;
    m_error = m_output.error();
    return false;
}

void SdlWaveDevice::stop()
{
    m_capture.stop();
    m_output.stop();
}

} // namespace lirra::media

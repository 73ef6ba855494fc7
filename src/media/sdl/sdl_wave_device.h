#pragma once
// The wave device over SDL: capture from the default input, playback to the default output.

#include "core/media/wave_device.h"
#include "media/sdl/sdl_audio_capture.h"
#include "media/sdl/sdl_audio_output.h"

namespace lirra::media {

class SdlWaveDevice : public WaveDevice {
    Q_OBJECT
public:
    explicit SdlWaveDevice(QObject *parent = nullptr);

    bool startCapture(const PcmFormat &format) override;
    bool startPlayback(const PcmFormat &format) override;
    bool queue(const QByteArray &pcm) override;
    qint64 queuedBytes() const override { return m_output.queuedBytes(); }
    qint64 playedBytes() const override { return m_output.playedBytes(); }
    void stop() override;
    QString lastError() const override { return m_error; }

private:
    SdlAudioCapture m_capture;
    SdlAudioOutput m_output;
    QString m_error;
};

} // namespace lirra::media

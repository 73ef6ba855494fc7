#pragma once
// Captures PCM from the default input device through SDL. Captured sound is delivered on the UI
// thread in chunks of whole frames, polled every 10 ms while the device is open.

#include "core/media/pcm_format.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

namespace lirra::media {

class SdlAudioSession;

class SdlAudioCapture : public QObject {
    Q_OBJECT
public:
    explicit SdlAudioCapture(QObject *parent = nullptr);
    ~SdlAudioCapture() override;

    // Opens the default input for format and starts capturing, closing a device opened before.
    // False (reason in error()) when no device opens or the format is not one PcmFormat accepts.
    bool open(const PcmFormat &format);
    bool isOpen() const { return m_deviceId != 0; }
    const PcmFormat &format() const { return m_format; }

    // Delivers what was captured up to now through captured(), then closes the device.
    void stop();

    // Bytes delivered through captured() since open.
    qint64 capturedBytes() const { return m_capturedBytes; }
    const QString &error() const { return m_error; }

signals:
    void captured(const QByteArray &pcm);

private:
    void poll();

    std::unique_ptr<SdlAudioSession> m_session;
    quint32 m_deviceId = 0;
    PcmFormat m_format;
    qint64 m_capturedBytes = 0;
    QTimer m_pollTimer;
    QString m_error;
};

} // namespace lirra::media

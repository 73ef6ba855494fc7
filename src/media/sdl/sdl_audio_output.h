#pragma once
// Plays PCM on the default output device through SDL. Bytes are queued from the UI thread and
// played in order; the device plays silence while nothing is queued. Progress and the end of the
// queued sound are reported on the UI thread, polled every 10 ms while sound is queued.

#include "core/media/pcm_format.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

namespace lirra::media {

class SdlAudioSession;

class SdlAudioOutput : public QObject {
    Q_OBJECT
public:
    explicit SdlAudioOutput(QObject *parent = nullptr);
    ~SdlAudioOutput() override;

    // Opens the default output for format, closing a device opened before. False (reason in
    // error()) when no device opens or the format is not one PcmFormat accepts.
    bool open(const PcmFormat &format);
    bool isOpen() const { return m_deviceId != 0; }
    const PcmFormat &format() const { return m_format; }

    // Appends whole frames to what plays. False when no device is open or SDL refuses.
    bool queue(const QByteArray &pcm);

    // Drops what is queued and closes the device; no drained() follows.
    void stop();

    // Bytes the device has taken since open (at most one device buffer ahead of the ear).
    qint64 playedBytes() const;
    // Bytes queued and not yet taken by the device.
    qint64 queuedBytes() const;
    const QString &error() const { return m_error; }

signals:
    // The device took more bytes; playedBytes is the new total.
    void progressed(qint64 playedBytes);
    // Everything queued has been played (emitted once per run of queued sound).
    void drained();

private:
    void poll();

    std::unique_ptr<SdlAudioSession> m_session;
    quint32 m_deviceId = 0;
    PcmFormat m_format;
    int m_bufferMs = 0;
    bool m_drainPending = false;
    qint64 m_queuedTotalBytes = 0;
    qint64 m_lastPlayedBytes = 0;
    QElapsedTimer m_emptySince;
    QTimer m_pollTimer;
    QString m_error;
};

} // namespace lirra::media

#pragma once
// The wave device: captures PCM from the sound card and plays PCM to it, one direction at a time.
// Sound and events arrive on the thread that owns the object.

#include "core/media/pcm_format.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace lirra {

class WaveDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts capturing in format, ending what ran before; sound arrives through captured() in
    // whole frames until stop(). False (reason in lastError()) when the device cannot start.
    virtual bool startCapture(const PcmFormat &format) = 0;
    // Opens playback in format, ending what ran before; queued sound plays in order. False when
    // the device cannot start.
    virtual bool startPlayback(const PcmFormat &format) = 0;
    // Appends whole frames to what plays. False when no playback is open.
    virtual bool queue(const QByteArray &pcm) = 0;
    // Bytes queued and not yet played; bytes played since startPlayback().
    virtual qint64 queuedBytes() const = 0;
    virtual qint64 playedBytes() const = 0;
    // Ends capture, delivering what was captured up to now through captured() first, or ends
    // playback, dropping what is still queued (no drained() follows).
    virtual void stop() = 0;
    virtual QString lastError() const = 0;

signals:
    void captured(const QByteArray &pcm);
    // Playback took more of the queued sound.
    void playbackProgressed();
    // Everything queued has been played.
    void drained();
};

} // namespace lirra

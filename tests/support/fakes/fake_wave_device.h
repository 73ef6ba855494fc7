#pragma once
// A wave device driven by the test: deliverCapture() hands captured sound over, playBytes()
// plays queued sound; startCapture/startPlayback fail while canStart is false.

#include "core/media/wave_device.h"

#include <QStringList>
#include <utility>

namespace lirra::test {

class FakeWaveDevice : public WaveDevice {
public:
    bool startCapture(const PcmFormat &format) override
    {
        return start(QStringLiteral("capture"), format, &capturing);
    }
    bool startPlayback(const PcmFormat &format) override
    {
        calls << QStringLiteral("playback %1/%2/%3")
                     .arg(format.sampleRateHz)
                     .arg(format.channels)
                     .arg(format.bitsPerSample);
        capturing = playing = false;
        if (!canStart)
            return false;
        playing = true;
        queued.clear();
        played = 0;
        return true;
    }
    bool queue(const QByteArray &pcm) override
    {
        if (!playing)
            return false;
        queued += pcm;
        return true;
    }
    qint64 queuedBytes() const override { return playing ? queued.size() - played : 0; }
    qint64 playedBytes() const override { return played; }
    void stop() override
    {
        calls << QStringLiteral("stop");
        if (capturing && !heldBack.isEmpty())
            emit captured(std::exchange(heldBack, QByteArray()));
        capturing = false;
        playing = false;
    }
    QString lastError() const override { return QStringLiteral("fake device"); }

    void deliverCapture(const QByteArray &pcm) { emit captured(pcm); }
    // Plays up to bytes of what is queued; drained() follows when nothing is left.
    void playBytes(qint64 bytes)
    {
        played = qMin<qint64>(queued.size(), played + bytes);
        emit playbackProgressed();
        if (playing && queuedBytes() == 0)
            emit drained();
    }

    bool canStart = true;
    bool capturing = false;
    bool playing = false;
    QByteArray heldBack; // delivered by stop(), as a real device delivers its last chunk
    QByteArray queued;   // every byte queued since startPlayback
    qint64 played = 0;
    QStringList calls;

private:
    bool start(const QString &what, const PcmFormat &format, bool *running)
    {
        calls << QStringLiteral("%1 %2/%3/%4")
                     .arg(what)
                     .arg(format.sampleRateHz)
                     .arg(format.channels)
                     .arg(format.bitsPerSample);
        capturing = playing = false;
        *running = canStart;
        return canStart;
    }
};

} // namespace lirra::test

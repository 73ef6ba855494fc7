#pragma once
// A multimedia control that records its commands and flags; the test moves the position and
// sends mci_status with tick(). Like the real control, a play with an end (mci_to) stops exactly
// there: a tick past the end leaves the position at the end and the mode stopped. "Open" of a
// file listed in missingFiles fails, and "play" without an open file fails. With a clock, the
// time the sound between two ticks takes at the speed passes on it, as it would while playing.

#include "core/media/multimedia_control.h"
#include "support/manual_clock.h"

#include <QStringList>

namespace lirra::test {

class FakeMultimediaControl : public MultimediaControl {
public:
    using MultimediaControl::MultimediaControl;

    void mci_notify(bool on) override { calls << QStringLiteral("notify %1").arg(on); }
    void mci_wait(bool on) override { calls << QStringLiteral("wait %1").arg(on); }
    void mci_shareable(bool on) override { calls << QStringLiteral("shareable %1").arg(on); }
    void mci_update_interval(int intervalMs) override { calls << QStringLiteral("update_interval %1").arg(intervalMs); }
    void mci_file_name(const QString &path) override { calls << "file_name " + path; fileName = path; }
    bool mci_command(const QString &command) override
    {
        calls << "command " + command;
        const QString c = command.toLower();
        if (failCommands.contains(c))
            return false;
        if (c == QLatin1String("open")) {
            if (missingFiles.contains(fileName))
                return false;
            opened = true;
            positionMs = 0;
        } else if (c == QLatin1String("play")) {
            if (!opened)
                return false;
            if (fromMs >= 0)
                positionMs = fromMs;
            playEndMs = toMs;
            fromMs = -1;
            toMs = -1;
            mode = ModePlaying;
        } else if (c == QLatin1String("stop")) {
            mode = ModeStopped;
        } else if (c == QLatin1String("close")) {
            mode = ModeStopped;
            opened = false;
        } else if (c == QLatin1String("record")) {
            mode = ModeRecording;
        }
        return true;
    }
    void mci_from(qint32 positionMs_) override { calls << QStringLiteral("from %1").arg(positionMs_); fromMs = positionMs_; }
    void mci_to(qint32 positionMs_) override { calls << QStringLiteral("to %1").arg(positionMs_); toMs = positionMs_; }
    int mci_mode() const override { return mode; }
    qint32 mci_length() const override { return opened ? lengthMs : 0; }
    qint32 mci_position() const override { return positionMs; }
    QString lastError() const override { return error; }
    void mci_set_speed(double value) override { speed = value; }
    double mci_get_speed() const override { return speed; }

    // Moves the position (while playing, never past the play's end) and sends one status tick.
    void tick(qint32 newPositionMs)
    {
        const qint32 before = positionMs;
        positionMs = newPositionMs;
        if (mode == ModePlaying && playEndMs >= 0 && positionMs >= playEndMs) {
            positionMs = playEndMs;
            mode = ModeStopped;
        }
        if (clock && positionMs > before)
            clock->advanceMs(qint64((positionMs - before) / speed));
        emit mci_status();
    }
    // A play that stops by itself at once, as one of a damaged or undecodable file does.
    void stopAtOnce()
    {
        mode = ModeStopped;
        emit mci_status();
    }
    // Plays on to the play's end (or by stepMs when it has none) and ticks there.
    void tickToEnd(qint32 stepMs = 100) { tick(playEndMs >= 0 ? playEndMs : positionMs + stepMs); }

    // The commands sent since the last call, and clears them.
    QStringList takeCalls()
    {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }

    QStringList calls;
    QStringList failCommands; // lower-case commands that fail
    QStringList missingFiles; // files whose "Open" fails
    QString fileName;
    bool opened = false;
    int mode = ModeStopped;
    qint32 lengthMs = 0;
    double speed = 1.0;
    qint32 positionMs = 0;
    qint32 fromMs = -1;
    qint32 toMs = -1;
    qint32 playEndMs = -1; // the end of the current play, -1 when it has none
    QString error;
    ManualClock *clock = nullptr;
};

} // namespace lirra::test

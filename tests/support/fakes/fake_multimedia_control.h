#pragma once
// A multimedia control that records its commands and flags; the test moves the position and
// sends mci_status with tick().

#include "core/media/multimedia_control.h"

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
        if (c == QLatin1String("play")) {
            if (fromMs >= 0)
                positionMs = fromMs;
            fromMs = -1;
            mode = ModePlaying;
        } else if (c == QLatin1String("stop") || c == QLatin1String("close")) {
            mode = ModeStopped;
        } else if (c == QLatin1String("record")) {
            mode = ModeRecording;
        }
        return true;
    }
    void mci_from(qint32 positionMs_) override { calls << QStringLiteral("from %1").arg(positionMs_); fromMs = positionMs_; }
    void mci_to(qint32 positionMs_) override { calls << QStringLiteral("to %1").arg(positionMs_); toMs = positionMs_; }
    int mci_mode() const override { return mode; }
    qint32 mci_length() const override { return lengthMs; }
    qint32 mci_position() const override { return positionMs; }
    QString lastError() const override { return error; }

    // Moves the position and sends one status tick.
    void tick(qint32 newPositionMs)
    {
        positionMs = newPositionMs;
        emit mci_status();
    }

    QStringList calls;
    QStringList failCommands; // lower-case commands that fail
    QString fileName;
    int mode = ModeStopped;
    qint32 lengthMs = 0;
    qint32 positionMs = 0;
    qint32 fromMs = -1;
    qint32 toMs = -1;
    QString error;
};

} // namespace lirra::test

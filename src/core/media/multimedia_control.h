#pragma once
// The multimedia control: opens one file as a device, plays it between two positions, records
// into a WAV file, and ticks mci_status while a device is open. Commands run synchronously on
// the caller's thread; events arrive on the thread that owns the object. A failing command has
// no effect; its reason is kept in lastError().

#include <QObject>
#include <QString>

#include <algorithm>
#include <limits>

namespace lirra {

// A position in the form the control's commands take it: clamped into 0 .. 2^31 - 1 ms.
constexpr qint32 toControlMs(qint64 ms) { return qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max())); }

class MultimediaControl : public QObject {
    Q_OBJECT
public:
    static constexpr int ModeStopped = 525;
    static constexpr int ModePlaying = 526;
    static constexpr int ModeRecording = 527;

    using QObject::QObject;

    // Flags set before "Open"; they change nothing here since every command runs synchronously.
    virtual void mci_notify(bool on) = 0;
    virtual void mci_wait(bool on) = 0;
    virtual void mci_shareable(bool on) = 0;
    // Period of mci_status while a device is open; 0 stops the ticks.
    virtual void mci_update_interval(int intervalMs) = 0;
    // The file the next "Open" opens.
    virtual void mci_file_name(const QString &path) = 0;
    // Runs "Open", "play", "stop", "close", "Record" or "Save" (any case). Returns false, with
    // lastError() set, when the command failed or is unknown.
    virtual bool mci_command(const QString &command) = 0;
    // Start of the next "play"; consumed by it. Without one, "play" goes on from the position.
    virtual void mci_from(qint32 positionMs) = 0;
    // End of the next "play": playback stops exactly there. Consumed by the "play" that uses it.
    virtual void mci_to(qint32 positionMs) = 0;
    virtual int mci_mode() const = 0;
    virtual qint32 mci_length() const = 0;
    virtual qint32 mci_position() const = 0;
    // Playback speed, 0.5 to 2.0 (other values are brought into that range), with the pitch kept;
    // it lasts until changed, across "Open". Positions, mci_from and mci_to stay in media time. A
    // control that cannot change its speed plays at 1.0.
    virtual void mci_set_speed(double speed) { Q_UNUSED(speed); }
    virtual double mci_get_speed() const { return 1.0; }

    virtual QString lastError() const = 0;

signals:
    // Every mci_update_interval ms while a device is open.
    void mci_status();
};

} // namespace lirra

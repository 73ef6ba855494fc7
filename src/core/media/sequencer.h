#pragma once
// The MIDI sequencer: plays a standard MIDI file to the sound card. Events arrive on the thread
// that owns the object.

#include <QObject>
#include <QString>

namespace lirra {

class Sequencer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Loads the MIDI file. False (reason in lastError()) when it cannot be read or no
    // synthesiser can start.
    virtual bool open(const QString &path) = 0;
    // Plays from where the last play stopped, from the start after the end. False when nothing
    // is open or the sound card cannot start.
    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual QString lastError() const = 0;

signals:
    // The file played to its end.
    void finished();
};

} // namespace lirra

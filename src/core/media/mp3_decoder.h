#pragma once
// The decoder: turns a media file (MP3, WAV, RealMedia, AVI, MPEG, AIFF, AU …) into a canonical
// 16-bit PCM WAV with the 44-byte header, the source's channels and rate, in the background.
// Used as: mp3_close, mp3_open(source, target), mp3_start, mp3_set_mode(1), later mp3_done.
// Events arrive on the thread that owns the object.

#include <QObject>
#include <QString>

namespace lirra {

class Mp3Decoder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Cancels a running job (promptly, without waiting for it to finish); its target is removed
    // and no mp3_done comes for it.
    virtual void mp3_close() = 0;
    // Names the source to read and the WAV file to write for the next mp3_start.
    virtual void mp3_open(const QString &sourcePath, const QString &targetPath) = 0;
    // Starts the job; returns at once. mp3_done always follows, also when the source cannot be
    // read (then with lastError() set and no target file).
    virtual void mp3_start() = 0;
    // Accepted for the callers' sake; every mode decodes the same way.
    virtual void mp3_set_mode(int mode) = 0;
    virtual bool isRunning() const = 0;

    // Empty after a job that finished with a complete target, else why it failed.
    virtual QString lastError() const = 0;

signals:
    // The job has ended: with lastError() empty the target is complete, otherwise it is absent.
    void mp3_done();
    // The share of the source decoded so far, 0.0 to 1.0 (for a wait window).
    void mp3_progress(double fraction);
};

} // namespace lirra

#pragma once
// The speech voice: speaks a text asynchronously with one of the installed voices. Events arrive
// on the thread that owns the object; failures are kept in lastError(), never shown.

#include <QList>
#include <QObject>
#include <QString>

namespace lirra {

struct VoiceInfo {
    QString id;          // what tts_select_voice takes
    QString description; // e.g. "Chinese (Simplified, Mandarin)"
    friend bool operator==(const VoiceInfo &, const VoiceInfo &) = default;
};

class SpeechVoice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A fresh voice with the default voice selected; speech in progress falls silent and its
    // tts_end_stream does not come.
    virtual void tts_create() = 0;
    virtual QList<VoiceInfo> tts_voices() const = 0;
    // Returns false, keeping the current voice, when id names no installed voice.
    virtual bool tts_select_voice(const QString &id) = 0;
    // Flags 1: asynchronous; returns at once and tts_end_stream follows. Returns the stream
    // number, 0 when nothing could be spoken (then no event comes).
    virtual int tts_speak(const QString &text, int flags) = 0;
    virtual bool tts_is_speaking() const = 0;

    virtual QString lastError() const = 0;

signals:
    // The stream has been spoken to its end; positionBytes is how much sound it made.
    void tts_end_stream(int streamNumber, qint64 positionBytes);
};

} // namespace lirra

#pragma once
// Speech through libespeak-ng into a buffer, on the calling thread. The library is one per
// process and not thread-safe: every use goes through these functions, which hold one lock.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <mutex>

namespace lirra::media {

struct SpeechPcm {
    QByteArray samples;   // signed 16-bit mono
    int sampleRateHz = 0;
    QString error;        // empty on success
};

// Speaks text (UTF-8 inside) with the voice named voiceId (the library's "en" when empty), at
// wordsPerMinute (the library's normal pace when 0). The synthesis stops early, with what it made so
// far, once shouldStop returns true (checked between chunks; may be empty).
SpeechPcm synthesiseSpeech(const QString &text, const QString &voiceId, int wordsPerMinute = 0,
                           const std::function<bool()> &shouldStop = {});

// The library's voices as (language id, name) pairs; empty when the library cannot start.
QList<QPair<QString, QString>> listSpeechVoices();

// The library's sample rate; 0 when it cannot start.
int speechSampleRateHz();

// Holds the library for as long as the returned lock is kept: every synthesis and every look at
// the voices waits until it is let go.
[[nodiscard]] std::unique_lock<std::mutex> holdSpeechLibrary();

} // namespace lirra::media

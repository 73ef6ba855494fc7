#pragma once
// The speech voice over libespeak-ng: the text is synthesised into a buffer on a worker thread
// and played through the audio-device layer; tts_end_stream follows when the device has played
// it (at once when no device can be opened, so that callers waiting for the end go on).

#include "core/media/speech_voice.h"

#include <QPointer>

namespace lirra::media {

class SdlAudioOutput;

class EspeakSpeechVoice : public SpeechVoice {
    Q_OBJECT
public:
    explicit EspeakSpeechVoice(QObject *parent = nullptr);
    ~EspeakSpeechVoice() override;

    void tts_create() override;
    QList<VoiceInfo> tts_voices() const override;
    bool tts_select_voice(const QString &id) override;
    int tts_speak(const QString &text, int flags) override;
    bool tts_is_speaking() const override { return m_speakingStream != 0; }
    QString lastError() const override { return m_lastError; }

private:
    void onSynthesised(int stream, const QByteArray &pcm, int sampleRateHz, const QString &error);
    void finish(int stream, qint64 bytes);
    void silence();

    SdlAudioOutput *m_output = nullptr;
    QString m_voiceId; // empty: the library's default voice
    QString m_lastError;
    int m_nextStream = 0;
    int m_speakingStream = 0;
    qint64 m_streamBytes = 0;
};

} // namespace lirra::media

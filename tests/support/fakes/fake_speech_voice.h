#pragma once
// A speech voice with a given voice list; tts_speak records the text, finishSpeaking() ends
// the stream with tts_end_stream. An empty text, as with the real voice, speaks nothing: 0 and
// no event.

#include "core/media/speech_voice.h"

#include <QStringList>

namespace lirra::test {

class FakeSpeechVoice : public SpeechVoice {
public:
    using SpeechVoice::SpeechVoice;

    void tts_create() override { calls << QStringLiteral("create"); m_speaking = false; selected.clear(); }
    QList<VoiceInfo> tts_voices() const override { return voices; }
    bool tts_select_voice(const QString &id) override
    {
        calls << "select " + id;
        for (const VoiceInfo &v : voices) {
            if (v.id == id) {
                selected = id;
                return true;
            }
        }
        return false;
    }
    int tts_speak(const QString &text, int flags) override
    {
        calls << QStringLiteral("speak %1 %2").arg(text).arg(flags);
        if (text.isEmpty())
            return 0;
        spoken << text;
        m_speaking = true;
        return ++m_stream;
    }
    bool tts_is_speaking() const override { return m_speaking; }
    QString lastError() const override { return QString(); }

    // Ends the stream being spoken; nothing when none is.
    void finishSpeaking()
    {
        if (!m_speaking)
            return;
        m_speaking = false;
        emit tts_end_stream(m_stream, 0);
    }
    // An end event of an older stream, as a late event of a silenced voice would be.
    void sendStaleEnd() { emit tts_end_stream(m_stream - 1, 0); }

    QList<VoiceInfo> voices;
    QString selected;
    QStringList calls;
    QStringList spoken;

private:
    bool m_speaking = false;
    int m_stream = 0;
};

} // namespace lirra::test

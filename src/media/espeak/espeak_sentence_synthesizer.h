#pragma once
// The aligner's reference voice over libespeak-ng: each sentence is synthesised at the library's
// rate and converted to the analysis rate (MfccAnalyzer::SampleRateHz) with libswresample.

#include "core/speech/sentence_synthesizer.h"

namespace lirra::media {

class EspeakSentenceSynthesizer : public SentenceSynthesizer {
public:
    // voiceId: an espeak-ng voice ("en" when empty); wordsPerMinute 0: the library's normal pace.
    explicit EspeakSentenceSynthesizer(QString voiceId = {}, int wordsPerMinute = 0);
    SynthesisedSentence synthesise(const QString &text) override;

private:
    QString m_voiceId;
    int m_wordsPerMinute;
};

// Converts 16-bit mono PCM from one rate to another; empty with error set on failure.
QList<qint16> resampleMono(const QByteArray &samples, int fromHz, int toHz, QString *error);

} // namespace lirra::media

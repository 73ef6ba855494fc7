#pragma once
// The reference voice of the aligner: speaks one sentence into 16-bit mono PCM at
// MfccAnalyzer::SampleRateHz, so that where each sentence's sound begins and ends is known exactly.

#include <QList>
#include <QString>

namespace lirra {

struct SynthesisedSentence {
    QList<qint16> samples;
    QString error; // empty on success
};

class SentenceSynthesizer {
public:
    virtual ~SentenceSynthesizer() = default;
    // Called from one thread at a time (the aligner's worker).
    virtual SynthesisedSentence synthesise(const QString &text) = 0;
};

} // namespace lirra

#pragma once
// Speech for tests of the speech analysis without a synthesizer: a voice that "speaks" each
// character as a tone of its own (letters high, everything else low), so that sentences sound
// different from each other, and a sound read back from a list in pieces.

#include "core/speech/mfcc_analyzer.h"
#include "core/speech/pcm_stream.h"
#include "core/speech/sentence_synthesizer.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lirra::test {

// Appends the tones of `text`, charMs a character, at the analysis rate.
inline void speakTones(const QString &text, int charMs, QList<qint16> &out)
{
    constexpr int RateHz = MfccAnalyzer::SampleRateHz;
    double phase = 0;
    for (QChar c : text) {
        const double hz = c.isLetter() ? 400.0 + (c.toLower().unicode() - u'a') % 26 * 110.0 : 250.0;
        for (int n = 0; n < charMs * RateHz / 1000; ++n) {
            phase += 2 * std::numbers::pi * hz / RateHz;
            out.append(qint16(6000 * std::sin(phase)));
        }
    }
}

// Speaks at 60 ms a character; fails on the text failOn.
class ToneVoice : public SentenceSynthesizer {
public:
    SynthesisedSentence synthesise(const QString &text) override
    {
        ++calls;
        SynthesisedSentence s;
        if (text == failOn) {
            s.error = QStringLiteral("no voice");
            return s;
        }
        speakTones(text, 60, s.samples);
        return s;
    }
    QString failOn;
    int calls = 0;
};

// Gives the samples 7000 at a time; with `fails`, every read after the first is an error.
class ListStream : public PcmStream {
public:
    explicit ListStream(QList<qint16> samples, bool fails = false) : m_samples(std::move(samples)), m_fails(fails) {}
    qint64 expectedSamples() const override { return m_samples.size(); }
    qsizetype read(qint16 *buffer, qsizetype maxSamples) override
    {
        if (m_fails && m_at > 0)
            return -1;
        const qsizetype count = std::min<qsizetype>({maxSamples, m_samples.size() - m_at, 7000});
        std::copy(m_samples.constBegin() + m_at, m_samples.constBegin() + m_at + count, buffer);
        m_at += count;
        return count;
    }
    QString error() const override { return m_fails ? QStringLiteral("disk gone") : QString(); }

private:
    QList<qint16> m_samples;
    qsizetype m_at = 0;
    bool m_fails;
};

} // namespace lirra::test

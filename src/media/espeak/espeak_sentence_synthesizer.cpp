/*
 * Makes the aligner's reference audio. synthesise calls synthesiseSpeech with the stored voice and
 * pace, returns at once with the error if synthesis fails, and otherwise converts the samples to
 * MfccAnalyzer::SampleRateHz with resampleMono.
 */
#include "media/espeak/espeak_sentence_synthesizer.h"

#include "core/speech/mfcc_analyzer.h"
#include "media/espeak/espeak_synthesis.h"

extern "C" {
#include <libswresample/swresample.h>
#include <libavutil/channel_layout.h>
}

namespace lirra::media {

QList<qint16> resampleMono(const QByteArray &samples, int fromHz, int toHz, QString *error)
{
    // Bytes are read as native-order 16-bit samples, and an odd trailing byte is ignored. Empty
    // input returns an empty list without setting the error.
    const int inCount = int(samples.size() / 2);
    if (inCount == 0)
        return {};
    // Equal rates need no converter: the samples are copied as they are.
    if (fromHz == toHz) {
        QList<qint16> same(inCount);
        memcpy(same.data(), samples.constData(), std::size_t(inCount) * 2);
        return same;
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, toHz, &mono, AV_SAMPLE_FMT_S16, fromHz, 0, nullptr) < 0
        || swr_init(swr) < 0) {
        swr_free(&swr);
        if (error)
            *error = QStringLiteral("the sound could not be converted to %1 Hz").arg(toHz);
        return {};
    }
    // The converter's bound for this input, plus a margin of 64. For example, 1000 samples from
    // 22050 to 16000 Hz come to about 726, plus any delay.
    const int capacity = swr_get_out_samples(swr, inCount) + 64;
    QList<qint16> out(capacity);
    const auto *in = reinterpret_cast<const uint8_t *>(samples.constData());
    auto *outBytes = reinterpret_cast<uint8_t *>(out.data());
    int made = swr_convert(swr, &outBytes, capacity, &in, inCount);
    if (made >= 0) {
        outBytes = reinterpret_cast<uint8_t *>(out.data() + made);
        // Null input flushes the samples still held in the converter into the space left.
        const int tail = swr_convert(swr, &outBytes, capacity - made, nullptr, 0);
        made += std::max(0, tail);
    }
    swr_free(&swr);
    // A failed first conversion gives a negative count, so the list ends up empty.
    out.resize(std::max(0, made));
    return out;
}

EspeakSentenceSynthesizer::EspeakSentenceSynthesizer(QString voiceId, int wordsPerMinute)
    : m_voiceId(std::move(voiceId)), m_wordsPerMinute(wordsPerMinute)
{
}

SynthesisedSentence EspeakSentenceSynthesizer::synthesise(const QString &text)
{
    SynthesisedSentence result;
    const SpeechPcm pcm = synthesiseSpeech(text, m_voiceId, m_wordsPerMinute);
    if (!pcm.error.isEmpty()) {
        result.error = pcm.error;
        return result;
    }
    result.samples = resampleMono(pcm.samples, pcm.sampleRateHz, MfccAnalyzer::SampleRateHz, &result.error);
    return result;
}

} // namespace lirra::media

/*
 * Runs SentenceAligner end to end on synthetic recordings and checks where it places each
 * sentence. A tone-speaking voice from the test support speaks each sentence, and recordingOf lays
 * the same tones into one recording with noisy pauses between them. The aligner's placements are
 * then compared with the known start and end of each sentence. Other cases leave a sentence out,
 * feed input that must be refused with a given AlignmentProblem, and cancel through the progress
 * callback at two stages.
 */
#include "core/speech/mfcc_analyzer.h"
#include "core/speech/sentence_aligner.h"
#include "media/fftw/fftw_real_spectrum.h"
#include "support/tone_speech.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace lirra;
using lirra::test::ListStream;
using lirra::test::ToneVoice;

namespace {

constexpr int RateHz = MfccAnalyzer::SampleRateHz;

// Appends ms of quiet at RateHz; each sample comes from a linear congruential generator and lies
// within −30…30, so the pause is low noise rather than digital silence. The seed is carried across
// calls so that successive pauses differ.
void appendQuiet(int ms, QList<qint16> &out, quint32 &seed)
{
    for (int n = 0; n < ms * RateHz / 1000; ++n) {
        seed = seed * 1664525u + 1013904223u;
        out.append(qint16(int(seed >> 16) % 61 - 30)); // noise at about -60 dBFS
    }
}

const QStringList Sentences = {
    u"Good morning everybody"_qs, u"Where is the station"_qs, u"I like green apples"_qs,
    u"Open the window please"_qs, u"The cat sleeps all day"_qs, u"We will meet at noon"_qs,
    u"Quick brown foxes jump"_qs, u"Thank you very much"_qs,
};

// The sentences spoken slower (75 ms a character), with pauses of different lengths; `left out`
// sentences are not spoken. starts/ends: where each spoken sentence is, in ms.
QList<qint16> recordingOf(const QStringList &sentences, QList<qint64> *starts, QList<qint64> *ends,
                          const QList<int> &leftOut = {})
{
    // Nine pause lengths used in turn: the recording opens with the first, and the pause after
    // sentence i is pausesMs[(i + 1) % 9].
    static const int pausesMs[] = {500, 900, 300, 1200, 450, 700, 350, 1000, 600};
    QList<qint16> sound;
    quint32 seed = 99;
    appendQuiet(pausesMs[0], sound, seed);
    for (int i = 0; i < sentences.size(); ++i) {
        // A left-out sentence is marked −1 and adds neither sound nor a pause.
        if (leftOut.contains(i)) {
            starts->append(-1);
            ends->append(-1);
            continue;
        }
        // Sample counts become milliseconds by × 1000 / RateHz, rounding down.
        starts->append(qint64(sound.size()) * 1000 / RateHz);
        test::speakTones(sentences[i], 75, sound);
        ends->append(qint64(sound.size()) * 1000 / RateHz);
        appendQuiet(pausesMs[(i + 1) % 9], sound, seed);
    }
    return sound;
}

} // namespace

class SentenceAlignerTest : public QObject {
    Q_OBJECT
private slots:
    void placesEachSentenceOnTheRecording()
    {
        QList<qint64> starts, ends;
        ListStream recording(recordingOf(Sentences, &starts, &ends));
        ToneVoice voice;
        SentenceAligner aligner(voice, media::fftwSpectrumFactory());
        double lastProgress = 0;
        // The callback never cancels, and the last fraction it receives must be exactly 1.0.
        const AlignmentResult result = aligner.align(Sentences, recording, [&](double f) {
            lastProgress = f;
            return true;
        });
        QCOMPARE(result.problem, AlignmentProblem::None);
        QCOMPARE(result.sentences.size(), Sentences.size());
        QCOMPARE(lastProgress, 1.0);
        for (int i = 0; i < Sentences.size(); ++i) {
            const AlignedSentence &s = result.sentences[i];
            // Starts must fall within 20 ms of the true start; ends are allowed 60 ms.
            QVERIFY2(std::abs(s.startMs - starts[i]) <= 20,
                     qPrintable(QString("sentence %1 starts at %2, not %3").arg(i).arg(s.startMs).arg(starts[i])));
            QVERIFY2(std::abs(s.endMs - ends[i]) <= 60,
                     qPrintable(QString("sentence %1 ends at %2, not %3").arg(i).arg(s.endMs).arg(ends[i])));
            QVERIFY(!s.lowConfidence);
        }
    }

    // A sentence the recording leaves out is flagged; the others stay right.
    void flagsASentenceLeftOut()
    {
        QList<qint64> starts, ends;
        ListStream recording(recordingOf(Sentences, &starts, &ends, {3}));
        ToneVoice voice;
        // The recording lacks sentence 3, yet alignment still succeeds; only that sentence is
        // flagged, and its confidence must fall below that of sentence 2.
        const AlignmentResult result = SentenceAligner(voice, media::fftwSpectrumFactory()).align(Sentences, recording);
        QCOMPARE(result.problem, AlignmentProblem::None);
        for (int i = 0; i < Sentences.size(); ++i) {
            QCOMPARE(result.sentences[i].lowConfidence, i == 3);
            if (i != 3)
                QVERIFY2(std::abs(result.sentences[i].startMs - starts[i]) <= 20, qPrintable(QString::number(i)));
        }
        QVERIFY(result.sentences[3].confidence < result.sentences[2].confidence);
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<QList<qint16>>("recording");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("voiceFailsOn");
        QTest::addColumn<int>("problem");
        QList<qint64> starts, ends;
        // A recording of only the first two sentences, which most rows use.
        const QList<qint16> good = recordingOf(Sentences.mid(0, 2), &starts, &ends);
        QTest::newRow("no sentences") << QStringList() << good << false << QString() << int(AlignmentProblem::NoSentences);
        QTest::newRow("no letters") << QStringList{u"123"_qs, u"--"_qs} << good << false << QString()
                                    << int(AlignmentProblem::NoSentences);
        // Five seconds of zeros.
        QTest::newRow("silent") << Sentences << QList<qint16>(5 * RateHz, 0) << false << QString()
                                << int(AlignmentProblem::SilentRecording);
        // Only the first half second of the good recording.
        QTest::newRow("too short") << Sentences << good.mid(0, RateHz / 2) << false << QString()
                                   << int(AlignmentProblem::TooShortRecording);
        // Twenty-four sentences against a recording of two.
        QTest::newRow("text far longer") << Sentences + Sentences + Sentences << good << false << QString()
                                         << int(AlignmentProblem::TextTooLong);
        // The stream is made unreadable, and the problem text must carry the stream's own error
        // wording.
        QTest::newRow("unreadable") << Sentences << good << true << QString() << int(AlignmentProblem::UnreadableRecording);
        // The voice is set to fail on the second sentence.
        QTest::newRow("voice fails") << Sentences << good << false << Sentences[1] << int(AlignmentProblem::SynthesisFailed);
    }
    void refusesBadInput()
    {
        QFETCH(QStringList, sentences);
        QFETCH(QList<qint16>, recording);
        QFETCH(bool, unreadable);
        QFETCH(QString, voiceFailsOn);
        QFETCH(int, problem);
        ListStream stream(recording, unreadable);
        ToneVoice voice;
        voice.failOn = voiceFailsOn;
        const AlignmentResult result = SentenceAligner(voice, media::fftwSpectrumFactory()).align(sentences, stream);
        QCOMPARE(int(result.problem), problem);
        // Every refusal returns no sentences and a non-empty explanation.
        QVERIFY(result.sentences.isEmpty());
        QVERIFY(!alignmentProblemText(result).isEmpty());
        if (unreadable)
            QVERIFY(alignmentProblemText(result).contains(u"disk gone"));
    }

    // Cancelling while the sentences are spoken stops the voice; cancelling while warping ends too.
    void cancels_data()
    {
        QTest::addColumn<double>("at");
        QTest::newRow("while speaking") << 0.0;
        QTest::newRow("while warping") << 0.61;
    }
    void cancels()
    {
        QFETCH(double, at);
        QList<qint64> starts, ends;
        ListStream recording(recordingOf(Sentences, &starts, &ends));
        ToneVoice voice;
        const AlignmentResult result = SentenceAligner(voice, media::fftwSpectrumFactory())
                                           .align(Sentences, recording, [&](double f) { return f < at; });
        QCOMPARE(result.problem, AlignmentProblem::Cancelled);
        QVERIFY(result.sentences.isEmpty());
        // When cancelled at the first report, the voice must have been asked to speak only once.
        if (at == 0.0)
            QCOMPARE(voice.calls, 1);
    }
};

QTEST_GUILESS_MAIN(SentenceAlignerTest)
#include "sentence_aligner_test.moc"

// The similarity of a take to its sentence on short generated speech: the bands the learner's
// figure promises, and where the weak stretch of a take with one word changed lies.

#include "core/speech/mfcc_analyzer.h"
#include "core/speech/voice_similarity.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace lirra;

namespace {

constexpr int RateHz = MfccAnalyzer::SampleRateHz;

// An espeak-ng voice name and a speaking rate; the rate member defaults to 0.
struct Voice {
    QString id;
    int wordsPerMinute = 0;
};

QList<qint16> speak(const Voice &voice, const QString &text)
{
    // Builds a synthesiser for this voice and pace on every call.
    media::EspeakSentenceSynthesizer synthesizer(voice.id, voice.wordsPerMinute);
    const SynthesisedSentence spoken = synthesizer.synthesise(text);
    // A synthesis error aborts the whole run, because every case depends on generated speech.
    if (!spoken.error.isEmpty())
        qFatal("espeak-ng: %s", qPrintable(spoken.error));
    return spoken.samples;
}

// A take as a microphone gives it: half a second of room noise before and after the speech.
QList<qint16> withRoomAround(QList<qint16> speech)
{
    // The fixed seed gives the same noise on every call; one generator feeds both stretches, so
    // the noise before and after the speech differs.
    QRandomGenerator random(7);
    QList<qint16> take;
    auto room = [&] {
        // RateHz / 2 samples in [-40, 40], since bounded excludes its upper limit.
        for (int i = 0; i < RateHz / 2; ++i)
            take << qint16(random.bounded(-40, 41));
    };
    room();
    take << speech;
    room();
    return take;
}

QList<qint16> noise(qsizetype count, int amplitude)
{
    // Seed 11 makes the noise repeatable; values lie in [-amplitude, amplitude].
    QRandomGenerator random(11);
    QList<qint16> samples;
    for (qsizetype i = 0; i < count; ++i)
        samples << qint16(random.bounded(-amplitude, amplitude + 1));
    return samples;
}

const QString Sentence = u"Excuse me, where is the nearest post office?"_qs;
// The reference voice at 160 words per minute; the takes' rates below are set relative to it.
const Voice Reference{u"en"_qs, 160};

} // namespace

class VoiceSimilarityTest : public QObject {
    Q_OBJECT
private slots:
    void scoresWithinItsBands_data()
    {
        QTest::addColumn<QList<qint16>>("take");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        const QList<qint16> sentence = speak(Reference, Sentence);
        // 144 and 176 words per minute are 10 % under and over the reference's 160.
        QTest::newRow("the same voice, 10 % slower") << withRoomAround(speak({u"en"_qs, 144}, Sentence)) << 85 << 100;
        QTest::newRow("the same voice, 10 % faster") << withRoomAround(speak({u"en"_qs, 176}, Sentence)) << 85 << 100;
        QTest::newRow("another voice") << withRoomAround(speak({u"en-us+f3"_qs, 150}, Sentence)) << 60 << 100;
        // A learner's voice is never the recording's: other words are said in another voice.
        QTest::newRow("another sentence")
            << withRoomAround(speak({u"en-us+f3"_qs, 150}, u"The children were playing football in the park."_qs)) << 0 << 35;
        // Three seconds of loud random noise must score at most 10.
        QTest::newRow("noise") << noise(3 * RateHz, 3000) << 0 << 10;
        QTest::newRow("a hum") << [] {
            QList<qint16> hum;
            for (int i = 0; i < 3 * RateHz; ++i)
                hum << qint16(4000 * std::sin(2 * M_PI * 220 * i / RateHz));
            return hum;
        }() << 0 << 10;
    }
    void scoresWithinItsBands()
    {
        QFETCH(QList<qint16>, take);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        // The reference sentence is synthesised again here rather than carried in the data table.
        const QList<qint16> sentence = speak(Reference, Sentence);
        const VoiceSimilarity result =
            compareVoices(take.constData(), take.size(), sentence.constData(), sentence.size(), media::fftwSpectrumFactory());
        // Logs ratio, similarity and speed for every row, so a band that fails can be judged from
        // the output.
        qInfo("ratio %.3f, similarity %d, speed %.2f", result.ratio, result.similarity, result.speed);
        QVERIFY2(result.similarity >= lowest && result.similarity <= highest, qPrintable(QString::number(result.similarity)));
    }

    void speedIsTheTakesSpeechOverTheSentences()
    {
        const QList<qint16> sentence = speak(Reference, Sentence);
        // 120 is three quarters of 160, so the speech lasts about 160/120, roughly 1.33 times as
        // long, inside the accepted 1.15 to 1.6.
        const QList<qint16> slow = withRoomAround(speak({u"en"_qs, 120}, Sentence));
        const VoiceSimilarity result =
            compareVoices(slow.constData(), slow.size(), sentence.constData(), sentence.size(), media::fftwSpectrumFactory());
        // The room noise around the take is not speech: only the words' lengths count.
        QVERIFY2(result.speed > 1.15 && result.speed < 1.6, qPrintable(QString::number(result.speed)));
    }

    void aChangedWordIsTheWeakStretch()
    {
        const QList<qint16> sentence = speak(Reference, u"I would like a cup of tea, please."_qs);
        const QList<qint16> take = withRoomAround(speak(Reference, u"I would like a cup of coffee, please."_qs));
        const VoiceSimilarity result =
            compareVoices(take.constData(), take.size(), sentence.constData(), sentence.size(), media::fftwSpectrumFactory());
        QVERIFY(!result.weakStretches.isEmpty());
        // "coffee" is spoken in the second half of the take's speech, which starts after 0.5 s of room.
        const qint64 speechMs = (take.size() - RateHz) * 1000 / RateHz;
        // Start of the second half of the speech: a 2000 ms speech puts it 1500 ms into the take.
        const qint64 coffeeFromMs = 500 + speechMs / 2;
        bool found = false;
        for (const TimeStretchMs &weak : result.weakStretches) {
            QVERIFY(weak.startMs < weak.endMs);
            // A weak stretch counts when it overlaps the span from the second half's start to the
            // speech's end at 500 + speechMs.
            found = found || (weak.endMs > coffeeFromMs && weak.startMs < 500 + speechMs);
        }
        QVERIFY(found);
    }

    void silenceIsNoTake()
    {
        const QList<qint16> sentence = speak(Reference, Sentence);
        // Noise within plus or minus 20 stands for a silent take.
        const QList<qint16> quiet = noise(2 * RateHz, 20);
        const VoiceSimilarity take =
            compareVoices(quiet.constData(), quiet.size(), sentence.constData(), sentence.size(), media::fftwSpectrumFactory());
        QCOMPARE(take.problem, SimilarityProblem::SilentTake);
        QCOMPARE(take.similarity, 0);
        // With the arguments swapped, the quiet signal is the sentence, so the reported problem is
        // SilentSentence.
        const VoiceSimilarity original =
            compareVoices(sentence.constData(), sentence.size(), quiet.constData(), quiet.size(), media::fftwSpectrumFactory());
        QCOMPARE(original.problem, SimilarityProblem::SilentSentence);
        // A null pointer with zero samples counts as a silent take.
        const VoiceSimilarity empty = compareVoices(nullptr, 0, sentence.constData(), sentence.size(), media::fftwSpectrumFactory());
        QCOMPARE(empty.problem, SimilarityProblem::SilentTake);
    }
};

QTEST_GUILESS_MAIN(VoiceSimilarityTest)
#include "voice_similarity_test.moc"

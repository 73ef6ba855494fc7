// The aligner end to end on a short generated lesson: the recording is spoken by espeak-ng with
// another voice and pace than the reference, with pauses of different lengths, and read back from
// a WAV file through the FFmpeg stream.

#include "core/media/wav_header.h"
#include "core/speech/mfcc_analyzer.h"
#include "core/speech/sentence_aligner.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "media/ffmpeg/ffmpeg_pcm_stream.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lirra;

namespace {

// The recording, its WAV header and the analyser all use this one sample rate.
constexpr int RateHz = MfccAnalyzer::SampleRateHz;

const QStringList Lesson = {
    u"Good morning, everyone."_qs,
    u"Today we will learn how to ask for directions."_qs,
    u"Excuse me, where is the nearest post office?"_qs,
    u"Go straight ahead and turn left at the bank."_qs,
    u"Thank you very much for your help."_qs,
    u"You are welcome."_qs,
};

qint64 speechStartOf(const QList<qint16> &samples)
{
    // Scans 160-sample windows in steps of 80 and returns the first whose mean square exceeds 300
    // squared, an RMS above 300; a sentence that never gets that loud gives 0.
    for (qsizetype at = 0; at + 160 <= samples.size(); at += 80) {
        double sum = 0;
        for (qsizetype i = at; i < at + 160; ++i)
            sum += double(samples[i]) * samples[i];
        if (sum / 160 > 300.0 * 300.0)
            return at;
    }
    return 0;
}

} // namespace

class LessonAlignmentTest : public QObject {
    Q_OBJECT
private slots:
    void placesEachSentenceWhereItsSpeechStarts()
    {
        QTemporaryDir dir;
        media::EspeakSentenceSynthesizer reader(u"en-us"_qs, 140); // the "recording": another voice, slower
        const int pausesMs[] = {700, 400, 1100, 300, 900, 600, 800};
        // The recording opens with the first pause of silence, 700 * RateHz / 1000 samples.
        QList<qint16> recording(pausesMs[0] * RateHz / 1000, 0);
        QList<qint64> starts;
        for (int i = 0; i < Lesson.size(); ++i) {
            const SynthesisedSentence s = reader.synthesise(Lesson[i]);
            QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
            // Expected start in ms: samples already in the recording plus the sentence's own
            // lead-in before speech, converted at RateHz.
            starts << (recording.size() + speechStartOf(s.samples)) * 1000 / RateHz;
            recording += s.samples;
            // Seven pauses for six sentences: pause i+1 follows sentence i, so the last pause
            // trails the recording.
            recording += QList<qint16>(pausesMs[i + 1] * RateHz / 1000, 0);
        }
        WavHeader header;
        header.format = PcmFormat{RateHz, 1, 16};
        // Two bytes per 16-bit mono sample.
        header.dataBytes = quint32(recording.size() * 2);
        const QString wav = dir.filePath(u"lesson.wav"_qs);
        QFile file(wav);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The samples' in-memory bytes follow the header as they are; WAV data is little-endian.
        file.write(header.toBytes() + QByteArray(reinterpret_cast<const char *>(recording.constData()), recording.size() * 2));
        file.close();

        media::FfmpegPcmStream stream;
        QVERIFY2(stream.open(wav), qPrintable(stream.error()));
        // The synthesiser's default voice and pace give the reference that the recording is
        // matched against.
        media::EspeakSentenceSynthesizer reference;
        SentenceAligner aligner(reference, media::fftwSpectrumFactory());
        const AlignmentResult result = aligner.align(Lesson, stream);
        QCOMPARE(result.problem, AlignmentProblem::None);
        QCOMPARE(result.sentences.size(), Lesson.size());
        for (int i = 0; i < Lesson.size(); ++i) {
            // Each sentence must be placed within 150 ms of where its speech begins, and the
            // message shows both times on failure.
            QVERIFY2(std::abs(result.sentences[i].startMs - starts[i]) <= 150,
                     qPrintable(QString("sentence %1 at %2 ms, speech at %3 ms").arg(i).arg(result.sentences[i].startMs).arg(starts[i])));
            QVERIFY(!result.sentences[i].lowConfidence);
        }
    }

    void refusesAFileThatIsNoSound()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"not.mp3"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
        file.close();
        media::FfmpegPcmStream stream;
        // 5000 bytes of 'x' under an .mp3 name must fail to open and leave an error.
        QVERIFY(!stream.open(path));
        QVERIFY(!stream.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(LessonAlignmentTest)
#include "lesson_alignment_test.moc"

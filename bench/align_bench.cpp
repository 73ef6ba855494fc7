// align_bench: how well and how fast the aligner places sentences on a recording it did not make.
//
// The recording is spoken by flite (voice slt, 15 % slower than the aligner's espeak-ng
// reference), with random pauses of 0.2–1.5 s between the sentences and white noise at 20 dB SNR.
// Where each sentence's speech starts is known from the clean clips. Rows:
//   accuracy     100 sentences: starts within ±150 ms (target ≥ 95 %), median error (≤ 50 ms)
//   gaps         the same with two sentences left out of the sound and one extra sentence in it:
//                the others within ±150 ms, the two missing ones flagged
//   hour         a 60-minute recording through `lirra-tool align` as a whole process: wall time
//                (≤ 60 s, synthesis included) and peak memory (≤ 300 MB)
// Needs flite: run bench/align_bench_deps.sh first. Usage: align_bench [--no-hour]

#include "core/media/wav_header.h"
#include "core/speech/mfcc_analyzer.h"
#include "core/speech/sentence_aligner.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "media/ffmpeg/ffmpeg_pcm_stream.h"
#include "media/fftw/fftw_real_spectrum.h"
#include "whole_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace lirra;

namespace {

// Every sample count in this file is read at this rate: pauses are seconds times RateHz, and
// starts in milliseconds are samples * 1000 / RateHz.
constexpr int RateHz = MfccAnalyzer::SampleRateHz;
// Passed to flite as duration_stretch and printed as (1.15 - 1) * 100 = 15 % slower.
constexpr double Stretch = 1.15; // flite's durations against its normal pace
// Noise RMS is the speech RMS divided by 10^(20/20) = 10.
constexpr double SnrDb = 20.0;

// One flite sentence; speechStart skips the clip's leading silence, so the known start is where
// the voice begins and not where the clip begins.
struct Clip {
    QString text;
    QList<qint16> samples;
    qint64 speechStart = 0; // samples
};

// Draws count distinct sentences from four lists of 12 (12^4 = 20736 wordings, each ending in '.'
// or '?'); duplicates are rejected, so the loop only ends while count fits that space, and a fixed
// seed gives the same sentences on every run.
QStringList makeSentences(int count, quint32 seed)
{
    const QStringList subjects = {"The young teacher", "My older brother", "A tired farmer", "Our new neighbour",
                                  "The little girl", "Every student", "The old captain", "His best friend",
                                  "A quiet doctor", "The busy manager", "Her grandmother", "The clever boy"};
    const QStringList verbs = {"opened", "carried", "painted", "forgot", "found", "cleaned", "bought", "watched",
                               "remembered", "described", "borrowed", "repaired"};
    const QStringList objects = {"a heavy wooden box", "the broken window", "seven yellow apples",
                                 "an interesting letter", "the red bicycle", "a small silver key",
                                 "the morning newspaper", "two blue umbrellas", "a famous painting",
                                 "the kitchen table", "an old photograph", "the garden gate"};
    const QStringList tails = {"near the station", "before breakfast", "after the long holiday",
                               "in the middle of the night", "without saying a word", "on a rainy Monday",
                               "at the end of the street", "with great care", "for the first time",
                               "during the football match", "behind the library", "last summer"};
    QRandomGenerator random(seed);
    QStringList sentences;
    while (sentences.size() < count) {
        QString s = subjects[random.bounded(subjects.size())] + u' ' + verbs[random.bounded(verbs.size())] + u' '
                    + objects[random.bounded(objects.size())] + u' ' + tails[random.bounded(tails.size())];
        // bounded(4) == 0 holds for one value in four, so about a quarter are questions.
        s += random.bounded(4) == 0 ? u"?"_qs : u"."_qs;
        if (!sentences.contains(s))
            sentences << s;
    }
    return sentences;
}

// Returns an empty list when the file cannot be opened; otherwise reads 8192-sample chunks until
// read gives zero or less.
QList<qint16> readSound(const QString &path)
{
    media::FfmpegPcmStream stream;
    QList<qint16> samples;
    if (!stream.open(path))
        return samples;
    qint16 buffer[8192];
    qsizetype n = 0;
    while ((n = stream.read(buffer, 8192)) > 0)
        samples.append(QList<qint16>(buffer, buffer + n));
    return samples;
}

bool speakWithFlite(const QString &text, const QString &wavPath)
{
    QProcess flite;
    // The text goes as one argument, not through a shell, so its punctuation needs no quoting.
    flite.start(QStringLiteral("flite"), {u"-voice"_qs, u"slt"_qs, u"--setf"_qs,
                                          QStringLiteral("duration_stretch=%1").arg(Stretch), u"-t"_qs, text,
                                          u"-o"_qs, wavPath});
    // False on a timeout after 60 s as well as on a nonzero exit.
    return flite.waitForFinished(60000) && flite.exitCode() == 0;
}

// Slides a 160-sample window in steps of 80 and returns the first window whose mean power is above
// -40 dB of full scale; e.g. a steady amplitude of 328 gives (328/32768)^2 ≈ 1.002e-4, about
// -39.99 dB, which counts. The 1e-20 keeps log10 finite on digital silence. A clip that is never
// that loud gets 0.
qint64 speechStartOf(const QList<qint16> &samples)
{
    for (qsizetype at = 0; at + 160 <= samples.size(); at += 80) {
        double sum = 0;
        for (qsizetype i = at; i < at + 160; ++i)
            sum += double(samples[i]) * samples[i];
        if (10 * std::log10(sum / 160 / (32768.0 * 32768.0) + 1e-20) > -40)
            return at;
    }
    return 0;
}

struct Recording {
    QList<qint16> samples;
    // Indexed by text sentence, not by position in the sound.
    QList<qint64> startsMs; // per text sentence; -1 when left out of the sound
};

// The clips of `order` (indexes into clips; -1 entries are skipped), with random pauses and noise.
Recording buildRecording(const QList<Clip> &clips, const QList<int> &spoken, qsizetype textCount,
                         const QList<int> &textIndexOfSpoken, quint32 seed)
{
    // spoken lists clip indexes in the order they are heard; textIndexOfSpoken runs beside it and
    // gives the text sentence each one is, or -1 for speech not in the text.
    QRandomGenerator random(seed);
    Recording r;
    r.startsMs = QList<qint64>(textCount, -1);
    // Zeros of 0.2 s up to just under 1.5 s, since bounded(1.3) lies in [0, 1.3); one comes before
    // the first clip and one after each clip.
    const auto pause = [&] { r.samples.append(QList<qint16>(int((0.2 + random.bounded(1.3)) * RateHz), 0)); };
    double speechEnergy = 0;
    qint64 speechSamples = 0;
    pause();
    for (qsizetype k = 0; k < spoken.size(); ++k) {
        const Clip &clip = clips[spoken[k]];
        if (textIndexOfSpoken[k] >= 0)
            r.startsMs[textIndexOfSpoken[k]] = (r.samples.size() + clip.speechStart) * 1000 / RateHz;
        // Energy counts clip samples only, so the SNR is measured against speech and not diluted
        // by the pauses.
        for (qint16 v : clip.samples)
            speechEnergy += double(v) * v;
        speechSamples += clip.samples.size();
        r.samples.append(clip.samples);
        pause();
    }
    // max(1, …) keeps the division defined when nothing was spoken.
    const double noiseRms = std::sqrt(speechEnergy / double(std::max<qint64>(1, speechSamples))) / std::pow(10.0, SnrDb / 20);
    for (qint16 &v : r.samples) {
        // A sum of uniform values: near enough to Gaussian, at the wanted RMS.
        double g = 0;
        for (int i = 0; i < 4; ++i)
            g += random.bounded(2.0) - 1.0;
        // Four uniforms on [-1, 1) have variance 4/3, so sqrt(3/4) brings g to unit variance and
        // the noise to noiseRms; the clamp keeps the sum inside the 16-bit range. Pauses get noise
        // too.
        v = qint16(std::clamp(double(v) + g * noiseRms * std::sqrt(3.0 / 4.0), -32768.0, 32767.0));
    }
    return r;
}

// A mono 16-bit header at RateHz; false only when the file cannot be opened.
bool writeWav(const QString &path, const QList<qint16> &samples)
{
    WavHeader header;
    header.format = PcmFormat{RateHz, 1, 16};
    header.dataBytes = quint32(samples.size() * 2);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header.toBytes());
    file.write(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
    return true;
}

// Hands a sample list to the aligner as a PcmStream. It keeps a reference, so the list must
// outlive the stream; read returns 0 once m_at reaches the end.
class ListStream : public PcmStream {
public:
    explicit ListStream(const QList<qint16> &samples) : m_samples(samples) {}
    qint64 expectedSamples() const override { return m_samples.size(); }
    qsizetype read(qint16 *buffer, qsizetype maxSamples) override
    {
        const qsizetype n = std::min<qsizetype>(maxSamples, m_samples.size() - m_at);
        std::copy(m_samples.constBegin() + m_at, m_samples.constBegin() + m_at + n, buffer);
        m_at += n;
        return n;
    }
    QString error() const override { return {}; }

private:
    const QList<qint16> &m_samples;
    qsizetype m_at = 0;
};

// measured counts the sentences that have a known start and are not skipped; flagged holds
// zero-based indexes; confidences has one entry per text sentence; seconds covers the align call
// only.
struct Figures {
    int measured = 0;
    int within150 = 0;
    double medianMs = 0;
    double p95Ms = 0;
    QList<int> flagged;
    QList<double> confidences;
    double seconds = 0;
};

// A fresh voice and aligner per call, with only align timed. On an alignment problem it prints the
// reason and returns the zeroed Figures, so measured stays 0.
Figures measure(const QStringList &text, const Recording &recording, const QSet<int> &skip = {})
{
    media::EspeakSentenceSynthesizer voice;
    SentenceAligner aligner(voice, media::fftwSpectrumFactory());
    ListStream stream(recording.samples);
    QElapsedTimer clock;
    clock.start();
    const AlignmentResult result = aligner.align(text, stream);
    Figures f;
    f.seconds = double(clock.elapsed()) / 1000;
    if (result.problem != AlignmentProblem::None) {
        std::printf("alignment failed: %s\n", qPrintable(alignmentProblemText(result)));
        return f;
    }
    QList<double> errors;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Flags and confidences are kept for every text sentence, including the missing and
        // skipped ones, which the gaps row checks.
        if (result.sentences[i].lowConfidence)
            f.flagged << int(i);
        f.confidences << result.sentences[i].confidence;
        if (recording.startsMs[i] < 0 || skip.contains(int(i)))
            continue;
        const double e = std::abs(double(result.sentences[i].startMs - recording.startsMs[i]));
        errors << e;
        f.within150 += e <= 150;
    }
    std::sort(errors.begin(), errors.end());
    f.measured = int(errors.size());
    if (!errors.isEmpty()) {
        // The upper median for an even count: 100 errors give index 50.
        f.medianMs = errors[errors.size() / 2];
        // 100 errors give index min(99, 95) = 95; the min keeps small counts in range.
        f.p95Ms = errors[std::min<qsizetype>(errors.size() - 1, errors.size() * 95 / 100)];
    }
    return f;
}

QString listOf(const QList<int> &values)
{
    QStringList items;
    for (int v : values)
        items << QString::number(v + 1);
    return items.isEmpty() ? u"none"_qs : items.join(u' ');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool hour = !app.arguments().contains(u"--no-hour"_qs);
    if (QStandardPaths::findExecutable(u"flite"_qs).isEmpty()) {
        std::fprintf(stderr, "align_bench needs flite: run bench/align_bench_deps.sh\n");
        return 1;
    }
    QTemporaryDir dir;
    // 101 sentences: the first 100 form the text, the 101st is the extra one spoken in the gaps
    // row.
    const QStringList sentences = makeSentences(101, 2026);
    QList<Clip> clips;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString wav = dir.filePath(QStringLiteral("clip%1.wav").arg(i));
        if (!speakWithFlite(sentences[i], wav)) {
            std::fprintf(stderr, "flite failed on sentence %lld\n", qlonglong(i));
            return 1;
        }
        Clip clip{sentences[i], readSound(wav), 0};
        clip.speechStart = speechStartOf(clip.samples);
        clips << clip;
    }

    // accuracy: the first 100 sentences, all spoken.
    const QStringList text = sentences.mid(0, 100);
    QList<int> order, textIndex;
    for (int i = 0; i < 100; ++i)
        { order << i; textIndex << i; }
    // Each recording gets its own seed, so pauses and noise differ between rows but repeat between
    // runs.
    const Recording all = buildRecording(clips, order, 100, textIndex, 7);
    const Figures a = measure(text, all);
    std::printf("accuracy (100 sentences by flite, %.0f%% slower, pauses 0.2-1.5 s, %.0f dB SNR, %.0f s of sound)\n",
                (Stretch - 1) * 100, SnrDb, double(all.samples.size()) / RateHz);
    // max(1, …) avoids a division by zero when the alignment failed and nothing was measured.
    std::printf("  starts within ±150 ms   %5.1f %%   target >= 95 %%\n", 100.0 * a.within150 / std::max(1, a.measured));
    std::printf("  median start error     %5.0f ms   target <= 50 ms\n", a.medianMs);
    std::printf("  95th percentile error  %5.0f ms\n", a.p95Ms);
    std::printf("  flagged low confidence  %s\n", qPrintable(listOf(a.flagged)));
    std::printf("  aligned in             %5.1f s\n", a.seconds);

    // gaps: sentences 31 and 71 left out of the sound, sentence 101 (not in the text) spoken after 50.
    QList<int> gapOrder, gapIndex;
    for (int i = 0; i < 100; ++i) {
        // Zero-based 30 and 70 are sentences 31 and 71: they stay in the text with startsMs at -1,
        // so they are not measured but should be flagged.
        if (i == 30 || i == 70)
            continue;
        gapOrder << i;
        gapIndex << i;
        // After zero-based 49 (sentence 50) comes clip 100, the 101st sentence, with text index
        // -1.
        if (i == 49)
            { gapOrder << 100; gapIndex << -1; }
    }
    const Recording gaps = buildRecording(clips, gapOrder, 100, gapIndex, 8);
    // Zero-based 50 is sentence 51.
    const Figures g = measure(text, gaps, {50}); // the sentence after the extra one may take its start
    std::printf("gaps (sentences 31 and 71 missing from the sound, one extra sentence after 50)\n");
    std::printf("  others within ±150 ms   %5.1f %%   target 100 %%\n", 100.0 * g.within150 / std::max(1, g.measured));
    std::printf("  median start error     %5.0f ms\n", g.medianMs);
    std::printf("  flagged low confidence  %s   target: 31 and 71\n", qPrintable(listOf(g.flagged)));
    // Only a successful alignment fills all 100 confidences.
    if (g.confidences.size() == 100) {
        double lowestOther = 1;
        for (int i = 0; i < 100; ++i)
            if (i != 30 && i != 70)
                lowestOther = std::min(lowestOther, g.confidences[i]);
        std::printf("  confidence of 31 and 71  %.2f %.2f, lowest of the others %.2f\n", g.confidences[30],
                    g.confidences[70], lowestOther);
    }

    if (!hour)
        return 0;
    // hour: the clips again and again with random pauses until an hour is full.
    QList<int> hourOrder, hourIndex;
    QStringList hourText;
    {
        QRandomGenerator random(9);
        qint64 samples = 0;
        // Picks among the first 100 clips until the estimate reaches 3600 s; 0.85 s is the mean
        // pause of 0.2 to 1.5 s, so the real length only lands near an hour. A repeated pick still
        // becomes its own text line.
        while (samples < qint64(3600) * RateHz) {
            const int k = int(random.bounded(100));
            hourOrder << k;
            hourIndex << int(hourText.size());
            hourText << sentences[k];
            samples += clips[k].samples.size() + qint64(0.85 * RateHz);
        }
    }
    const QString hourWav = dir.filePath(u"hour.wav"_qs);
    const QString hourTxt = dir.filePath(u"hour.txt"_qs);
    double hourSeconds = 0;
    {
        // The block ends before the tool runs, so this recording's samples are released by then.
        const Recording r = buildRecording(clips, hourOrder, hourText.size(), hourIndex, 10);
        hourSeconds = double(r.samples.size()) / RateHz;
        QFile t(hourTxt);
        if (!writeWav(hourWav, r.samples) || !t.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the hour's files\n");
            return 1;
        }
        // One sentence per line in UTF-8, with a trailing newline.
        t.write((hourText.join(u'\n') + u'\n').toUtf8());
    }
    const bench::ProcessFigures p =
        bench::runWholeProcess({QStringLiteral(LIRRA_TOOL), u"align"_qs, hourWav, hourTxt, u"--format"_qs, u"json"_qs});
    std::printf("hour (%.1f min of sound, %lld sentences, lirra-tool align as a whole process, exit %d)\n",
                hourSeconds / 60, qlonglong(hourText.size()), p.exitCode);
    std::printf("  wall time              %5.1f s    target <= 60 s\n", p.wallMs / 1000);
    std::printf("  peak memory            %5.0f MB   target <= 300 MB\n", p.peakMb);
    return 0;
}

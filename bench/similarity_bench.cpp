// similarity_bench: the own-voice similarity on generated takes, against the bands the learner's
// figure promises, and the time one comparison takes.
//
// Each of 12 sentences is the "original", spoken by espeak-ng (voice en, 160 words a minute).
// Takes of it:
//   rate ±10 %     the same voice at 144 and 176 words a minute          target ≥ 85
//   another voice  flite (voices slt and kal, 10 % slower)               target ≥ 60
//   espeak f3      espeak-ng's en-us with the f3 variant                 target ≥ 60
//   other, f3      the next sentence of the list, espeak-ng en-us+f3    target ≤ 35
//   other, same    the next sentence in the original's own voice         (a learner's voice is
//                  never the recording's; printed to show what the ratio cannot tell apart)
//   noise          3 s of white noise, and a 220 Hz hum                  target ≤ 10
// Each row prints the lowest, median and highest similarity and the mean ratio (see
// voice_similarity.h); noise has no speech and scores 0 without a ratio. The
// last row, the median time of one comparison of a 3-second take.
// Needs flite: run bench/align_bench_deps.sh first.

#include "core/speech/mfcc_analyzer.h"
#include "core/speech/voice_similarity.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "media/ffmpeg/ffmpeg_pcm_stream.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace lirra;

namespace {

constexpr int RateHz = MfccAnalyzer::SampleRateHz;

const QStringList Sentences = {
    u"Excuse me, where is the nearest post office?"_qs,
    u"I would like a cup of tea, please."_qs,
    u"The children were playing football in the park."_qs,
    u"Could you tell me what time the train leaves?"_qs,
    u"My grandmother grew up in a small village by the sea."_qs,
    u"It has been raining since early this morning."_qs,
    u"We are going to visit our friends next weekend."_qs,
    u"Please turn off the lights when you leave the room."_qs,
    u"How long have you been learning English?"_qs,
    u"The museum is closed on Mondays and public holidays."_qs,
    u"She bought a new dress for her sister's wedding."_qs,
    u"If I were you, I would take an umbrella."_qs,
};

QList<qint16> espeak(const QString &voice, int wordsPerMinute, const QString &text)
{
    return media::EspeakSentenceSynthesizer(voice, wordsPerMinute).synthesise(text).samples;
}

QList<qint16> flite(const QString &voice, const QString &text, const QTemporaryDir &dir)
{
    const QString wav = dir.filePath(u"take.wav"_qs);
    QProcess process;
    process.start(u"flite"_qs, {u"-voice"_qs, voice, u"--setf"_qs, u"duration_stretch=1.1"_qs, u"-t"_qs, text, u"-o"_qs, wav});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    media::FfmpegPcmStream stream;
    QList<qint16> samples;
    if (!stream.open(wav))
        return samples;
    qint16 buffer[8192];
    qsizetype n = 0;
    while ((n = stream.read(buffer, 8192)) > 0)
        samples.append(QList<qint16>(buffer, buffer + n));
    return samples;
}

struct Row {
    const char *name;
    const char *target;
    QList<int> similarities;
    QList<double> costs;
};

void print(Row &row)
{
    if (row.similarities.isEmpty()) {
        std::printf("%-16s no takes\n", row.name);
        return;
    }
    std::sort(row.similarities.begin(), row.similarities.end());
    double cost = 0;
    for (double c : row.costs)
        cost += c;
    std::printf("%-16s lowest %3d  median %3d  highest %3d  mean ratio %.2f   target %s\n", row.name,
                row.similarities.first(), row.similarities[row.similarities.size() / 2], row.similarities.last(),
                cost / double(row.costs.size()), row.target);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool haveFlite = !QStandardPaths::findExecutable(u"flite"_qs).isEmpty();
    if (!haveFlite)
        std::fprintf(stderr, "similarity_bench: flite is missing (bench/align_bench_deps.sh); its rows are left out\n");
    QTemporaryDir dir;
    const RealSpectrumFactory spectrum = media::fftwSpectrumFactory();
    Row rate{"rate ±10 %", ">= 85", {}, {}};
    Row other{"another voice", ">= 60", {}, {}};
    Row variant{"espeak f3", ">= 60", {}, {}};
    Row sentence{"other, f3", "<= 35", {}, {}};
    Row sameVoice{"other, same", "(none)", {}, {}};
    Row noise{"noise", "<= 10", {}, {}};
    QList<qint64> timesUs;
    auto compare = [&](Row &row, const QList<qint16> &take, const QList<qint16> &original) {
        QElapsedTimer timer;
        timer.start();
        const VoiceSimilarity result = compareVoices(take.constData(), take.size(), original.constData(), original.size(), spectrum);
        timesUs << timer.nsecsElapsed() / 1000;
        row.similarities << result.similarity;
        row.costs << result.ratio;
    };
    QRandomGenerator random(5);
    QList<qint16> white, hum;
    for (int i = 0; i < 3 * RateHz; ++i) {
        white << qint16(random.bounded(-3000, 3001));
        hum << qint16(4000 * std::sin(2 * M_PI * 220 * i / RateHz));
    }
    for (qsizetype i = 0; i < Sentences.size(); ++i) {
        const QString &text = Sentences[i];
        const QList<qint16> original = espeak(u"en"_qs, 160, text);
        compare(rate, espeak(u"en"_qs, 144, text), original);
        compare(rate, espeak(u"en"_qs, 176, text), original);
        compare(variant, espeak(u"en-us+f3"_qs, 150, text), original);
        if (haveFlite) {
            compare(other, flite(u"slt"_qs, text, dir), original);
            compare(other, flite(u"kal"_qs, text, dir), original);
        }
        compare(sentence, espeak(u"en-us+f3"_qs, 150, Sentences[(i + 1) % Sentences.size()]), original);
        compare(sameVoice, espeak(u"en"_qs, 160, Sentences[(i + 1) % Sentences.size()]), original);
        compare(noise, white, original);
        compare(noise, hum, original);
    }
    std::printf("similarity of generated takes to their sentence (%lld sentences)\n", qlonglong(Sentences.size()));
    for (Row *row : {&rate, &other, &variant, &sentence, &sameVoice, &noise})
        print(*row);
    std::sort(timesUs.begin(), timesUs.end());
    std::printf("%-16s median %.1f ms per comparison (target: well under 200 ms, after a take)\n", "time",
                timesUs[timesUs.size() / 2] / 1000.0);
    return 0;
}

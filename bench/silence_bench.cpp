// Pauses found in a decoded lesson (findSilences):
// - a 60-minute lesson as the decoder writes it (44.1 kHz stereo, 635 MB): the time of one
//   analysis (target <= 1 s) and the growth of the resident memory's peak (target <= 20 MB); the
//   file has just been written, so its pages are in the page cache, as after a decoding;
// - accuracy on speech: espeak-ng sentences of varied length separated by pauses of 0.3 to 1.2 s
//   over a -50 dBFS noise floor, every sentence's start known: a start counts as found when one
//   lies within 100 ms of it; recall and precision (target 100 % / 100 %).
//   silence_bench [MINUTES, 60]

#include "core/media/silence_finder.h"
#include "core/media/wav_header.h"
#include "media/espeak/espeak_synthesis.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <random>

using namespace lirra;

namespace {

// Reads one field of /proc/self/status, given with its colon such as "VmRSS:", and returns the
// first number after it, which the kernel gives in kB; -1 when the file cannot be opened or the
// field is absent.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Writing 5 to /proc/self/clear_refs makes the kernel reset the peak resident size, VmHWM, to the
// current resident size, so a later VmHWM reading shows only the peak since this call; if the file
// cannot be opened, the old peak stays.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Uniform noise of about -50 dBFS RMS.
struct Noise {
    // A fixed seed makes the noise, and so each generated lesson, the same on every run.
    quint32 seed = 2024;
    int next()
    {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32.
        seed = seed * 1664525u + 1013904223u;
        // The upper 16 bits (0 to 65535) taken modulo 361 and shifted give -180 to 180; uniform
        // noise of amplitude 180 has an RMS near 104, and 20 log10(104 / 32768) is about -50 dBFS.
        return int(seed >> 16) % 361 - 180;
    }
};

// Writes a stereo 44.1 kHz 16-bit WAV that alternates tone bursts of 1.5 to 4 s with noise-only
// pauses of 0.3 to 1.2 s, starting with a burst since speech flips from false on the first pass;
// for 60 minutes dataBytes is 158,760,000 frames × 4 = 635,040,000.
bool writeLongLesson(const QString &path, int minutes)
{
    constexpr int RateHz = 44100;
    const qint64 frames = qint64(minutes) * 60 * RateHz;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    WavHeader header;
    header.format = PcmFormat{RateHz, 2, 16};
    header.dataBytes = quint32(frames * 4);
    file.write(header.toBytes());
    std::mt19937 random(11);
    std::uniform_int_distribution<int> speechMs(1500, 4000), pauseMs(300, 1200);
    Noise noise;
    QByteArray chunk;
    qint64 written = 0;
    bool speech = false;
    qint64 stretchLeft = 0;
    while (written < frames) {
        if (stretchLeft == 0) {
            speech = !speech;
            // Stretch lengths turn from ms into frames: a 300 ms pause is 13,230 frames.
            stretchLeft = qint64(speech ? speechMs(random) : pauseMs(random)) * RateHz / 1000;
        }
        // At most one second per chunk, so chunk never passes 176,400 bytes, and the last chunk
        // stops at the file's end.
        const qint64 n = std::min({stretchLeft, frames - written, qint64(RateHz)});
        chunk.resize(n * 4);
        auto *out = reinterpret_cast<qint16 *>(chunk.data());
        for (qint64 i = 0; i < n; ++i) {
            const qint64 t = written + i;
            int v = noise.next();
            if (speech)
                v += int(6000 * std::sin(2 * M_PI * 180.0 * double(t) / RateHz) * (0.6 + 0.4 * std::sin(2 * M_PI * 4.0 * double(t) / RateHz)));
            // Interleaved left and right: the right channel carries the same signal at half level.
            out[2 * i] = qint16(v);
            out[2 * i + 1] = qint16(v / 2);
        }
        file.write(chunk);
        written += n;
        stretchLeft -= n;
    }
    return file.flush();
}

// Times findSilences three times over one view of the file; the peak is reset before each round,
// so VmHWM minus the resident size read just before is the peak's growth during that analysis.
void benchLongLesson(int minutes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    if (!writeLongLesson(path, minutes)) {
        std::printf("cannot write the %d-minute lesson\n", minutes);
        return;
    }
    WavSampleView view;
    if (!view.open(path))
        return;
    for (int round = 0; round < 3; ++round) {
        const qint64 before = statusKb("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        const SilenceReport report = findSilences(view);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 growthKb = statusKb("VmHWM:") - before;
        std::printf("%d-minute lesson (%.0f MB), round %d: %.3f s (target <= 1 s), peak memory growth %.1f MB "
                    "(target <= 20 MB), %lld gaps, threshold %.1f dBFS\n",
                    minutes, view.fileBytes() / 1e6, round + 1, seconds, growthKb / 1024.0,
                    static_cast<long long>(report.gaps.size()), report.thresholdDb);
    }
}

// Builds a mono track at the synthesiser's rate: a pause, then each sentence with its quiet
// trimmed and noise added, each followed by a pause, recording where each sentence begins; then
// checks the speech starts findSilences reports against those.
void benchAccuracy()
{
    const QStringList sentences{
        QStringLiteral("Good morning."),
        QStringLiteral("How are you today?"),
        QStringLiteral("I would like a cup of tea please."),
        QStringLiteral("The train to London leaves at half past nine in the morning."),
        QStringLiteral("Yes."),
        QStringLiteral("Could you tell me the way to the nearest post office?"),
        QStringLiteral("My brother and I went to the park after school yesterday afternoon."),
        QStringLiteral("Thank you very much."),
        QStringLiteral("It is raining again."),
        QStringLiteral("We are going to visit our grandparents next weekend."),
        QStringLiteral("Please open your books at page twenty."),
        QStringLiteral("No problem."),
        QStringLiteral("What time does the library close on Saturdays?"),
        QStringLiteral("She has been learning English for three years and she speaks it very well."),
        QStringLiteral("See you tomorrow."),
        QStringLiteral("Where is the bathroom?"),
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseMs(300, 1200);
    Noise noise;
    QVector<qint16> samples;
    QList<qint64> knownStartsMs;
    int rateHz = 0;
    // Uses rateHz by reference, so it is only called after the first sentence has set it; with
    // rateHz still 0 it would add nothing.
    const auto pause = [&](int ms) {
        for (qint64 i = 0; i < qint64(ms) * rateHz / 1000; ++i)
            samples.append(qint16(noise.next()));
    };
    for (const QString &text : sentences) {
        const media::SpeechPcm speech = media::synthesiseSpeech(text, QStringLiteral("en"), 150);
        if (!speech.error.isEmpty() || speech.samples.isEmpty()) {
            std::printf("espeak-ng: %s\n", qPrintable(speech.error));
            return;
        }
        rateHz = speech.sampleRateHz;
        if (samples.isEmpty())
            pause(pauseMs(random));
        // The speech without the quiet the synthesiser puts before and after it.
        const auto *v = reinterpret_cast<const qint16 *>(speech.samples.constData());
        // speech.samples holds the bytes of 16-bit samples, hence half its size; samples below
        // magnitude 300 at either end are dropped.
        qsizetype first = 0, last = speech.samples.size() / 2;
        while (first < last && qAbs(v[first]) < 300)
            ++first;
        while (last > first && qAbs(v[last - 1]) < 300)
            --last;
        // The start is the sample count before this sentence, in truncated ms: 33,075 samples at a
        // 22,050 Hz rate would be 1500 ms.
        knownStartsMs.append(qint64(samples.size()) * 1000 / rateHz);
        for (qsizetype i = first; i < last; ++i)
            samples.append(qint16(std::clamp(v[i] + noise.next(), -32768, 32767)));
        pause(pauseMs(random));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("speech.wav"));
    QFile file(path);
    WavHeader header;
    header.format = PcmFormat{rateHz, 1, 16};
    header.dataBytes = quint32(samples.size() * 2);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(header.toBytes() + QByteArray(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2)) < 0)
        return;
    file.close();
    WavSampleView view;
    if (!view.open(path))
        return;
    const SilenceReport report = findSilences(view);
    // A reported start matches a known one when they differ by at most 100 ms either way.
    const auto near = [](qint64 a, qint64 b) { return qAbs(a - b) <= 100; };
    int found = 0, right = 0;
    qint64 worstMs = 0;
    // Recall: each known start takes the nearest reported start and counts as found if that one
    // matches; worstMs is the largest such distance among the starts found.
    for (qint64 known : knownStartsMs) {
        qint64 best = -1;
        for (qint64 start : report.speechStartsMs)
            if (best < 0 || qAbs(start - known) < qAbs(best - known))
                best = start;
        if (best >= 0 && near(best, known)) {
            ++found;
            worstMs = std::max(worstMs, qAbs(best - known));
        }
    }
    // Precision: each reported start counts as right if any known start matches it, so two reports
    // near one sentence both count.
    for (qint64 start : report.speechStartsMs)
        right += std::any_of(knownStartsMs.begin(), knownStartsMs.end(), [&](qint64 k) { return near(start, k); });
    // Precision is printed as 0 when nothing was reported, which keeps the division from running
    // with a zero count.
    std::printf("speech (%lld sentences, %.1f s, noise floor found %.1f dBFS, threshold %.1f dBFS): recall %.1f %%, "
                "precision %.1f %% (target 100 %% / 100 %%), worst start found %lld ms off\n",
                static_cast<long long>(knownStartsMs.size()), samples.size() / double(rateHz), report.noiseFloorDb,
                report.thresholdDb, 100.0 * found / knownStartsMs.size(),
                report.speechStartsMs.isEmpty() ? 0.0 : 100.0 * right / report.speechStartsMs.size(),
                static_cast<long long>(worstMs));
    QStringList misses;
    for (qint64 known : knownStartsMs)
        if (std::none_of(report.speechStartsMs.begin(), report.speechStartsMs.end(), [&](qint64 s) { return near(s, known); }))
            misses << QString::number(known);
    QStringList extras;
    for (qint64 start : report.speechStartsMs)
        if (std::none_of(knownStartsMs.begin(), knownStartsMs.end(), [&](qint64 k) { return near(start, k); }))
            extras << QString::number(start);
    if (!misses.isEmpty() || !extras.isEmpty())
        std::printf("  missed starts (ms): %s; extra starts (ms): %s\n", qPrintable(misses.join(u' ')),
                    qPrintable(extras.join(u' ')));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument, which std::max turns into 1 minute.
    const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    benchAccuracy();
    // Flushed so the accuracy line appears before the long lesson is written and analysed, even
    // when stdout is buffered.
    std::fflush(stdout);
    benchLongLesson(minutes);
    return 0;
}

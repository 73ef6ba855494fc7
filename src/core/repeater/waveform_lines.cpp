/*
 * Turns a sample source into waveform lines. waveformLines samples evenly across the strip width,
 * and wavWaveformLines feeds it from a WAV view, releasing mapped pages and polling the stop
 * callback along the way.
 */
#include "core/repeater/waveform_lines.h"

#include "core/media/wav_sample_view.h"
#include "core/repeater/breakpoint_strip.h"

namespace lirra {

namespace {
constexpr int ReleaseEveryReads = 128;
} // namespace

QList<WaveformLine> waveformLines(qint64 sampleCount, const SampleAt &sampleAt, int widthTwips)
{
    QList<WaveformLine> lines;
    if (sampleCount <= 0 || widthTwips <= 0)
        return lines;
    // Example: 44100 samples over 9000 twips gives 9.8, rounded to a step of 10.
    const qint64 step = std::max<qint64>(1, roundHalfEven(2.0 * double(sampleCount) / double(widthTwips)));
    lines.reserve(qsizetype(sampleCount / step + 1));
    for (qint64 s = 0; s < sampleCount; s += step) {
        const double v = double(sampleAt(s)) / 100.0;
        // x runs from 60 at the first sample toward W − 30 at the end.
        const double x = double(s) / double(sampleCount) * double(widthTwips - 90) + 60.0;
        lines.append({x, StripCentreTwips - v, StripCentreTwips + v});
    }
    return lines;
}

QList<WaveformLine> wavWaveformLines(const QString &path, int widthTwips, const std::function<bool()> &stop)
{
    WavSampleView view;
    if (!view.open(path) || view.bitsPerSample() == 8)
        return {};
    int reads = 0;
    bool stopped = false;
    QList<WaveformLine> lines = waveformLines(view.sampleCount(), [&](qint64 i) -> qint16 {
        // Every 128th read frees the mapped pages and polls stop. Once stopped, reads return 0
        // without touching the file, so the remaining lines are flat.
        if (++reads % ReleaseEveryReads == 0) {
            view.releasePages();
            stopped = stopped || (stop && stop());
        }
        return stopped ? 0 : view.sampleAt(i);
    }, widthTwips);
    view.releasePages();
    return lines;
}

} // namespace lirra

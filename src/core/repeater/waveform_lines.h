#pragma once
// The repeater's waveform: about W / 2 vertical green lines over a strip W twips wide and 630
// high with its centre at y = 300, one line every 2 * N / W samples of the decoded WAV (N
// samples in one run, whatever the channels). Only the samples drawn are asked for, so a long
// lesson read through a memory map costs the pages of those samples only.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace lirra {

struct WaveformLine {
    double xTwips = 0;
    double topTwips = 0;    // 300 - v / 100
    double bottomTwips = 0; // 300 + v / 100
    bool operator==(const WaveformLine &) const = default;
};

// Sample s for s in [0, sampleCount).
using SampleAt = std::function<qint16(qint64)>;

// Lines for samples 0, step, 2 * step, ... below sampleCount, step = round(2 * N / W) and at
// least 1, at x = s / N * (W - 90) + 60. No lines when there are no samples or no width.
QList<WaveformLine> waveformLines(qint64 sampleCount, const SampleAt &sampleAt, int widthTwips);

// The lines of the decoded WAV at `path`, read through a WavSampleView that is open only for
// the call: none when it cannot be opened or holds 8-bit sound. Each read maps the pages around
// it too, so pages are let go every so many reads and a long lesson never holds much of its copy
// in memory. Once `stop` returns true no more samples are read (the lines are then of no use).
// Safe on any thread.
QList<WaveformLine> wavWaveformLines(const QString &path, int widthTwips, const std::function<bool()> &stop = {});

} // namespace lirra

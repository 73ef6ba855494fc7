#pragma once
// The repeater's waveform: about W / 2 vertical green lines over a strip W twips wide and 630
// high with its centre at y = 300, one line every 2 * N / W samples of the decoded WAV (N
// samples in one run, whatever the channels). Only the samples drawn are asked for, so a long
// lesson read through a memory map costs the pages of those samples only.

#include <QList>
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

} // namespace lirra

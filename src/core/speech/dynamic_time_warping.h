#pragma once
// Dynamic time warping of two feature sequences a (n frames) and b (m frames): the monotone path
// from (0, 0) to (n − 1, m − 1), moving by (1, 1), (1, 0) or (0, 1), whose sum of Euclidean frame
// distances is least. Ties prefer the diagonal step.
//
// Memory stays linear in n + m: the sequences are halved (neighbouring frames averaged) until the
// full matrix has at most fullMatrixCells cells; that level is solved exactly, and each finer
// level only searches within `radius` frames of the coarser path (coarse to fine). Per searched
// cell one byte is kept, and two rows of costs. An hour against an hour at 10 ms frames searches
// about 360 000 × (4·radius + 2) cells.

#include "core/speech/mfcc_frames.h"

#include <QList>

#include <functional>

namespace lirra {

struct DtwStep {
    qint32 a = 0; // frame of the first sequence
    qint32 b = 0; // frame of the second
    friend bool operator==(const DtwStep &, const DtwStep &) = default;
};

struct DtwOptions {
    int radius = 20;
    qint64 fullMatrixCells = 4'000'000;
};

struct DtwResult {
    QList<DtwStep> path;   // from (0, 0) to (n − 1, m − 1); empty when a sequence is empty
    QList<float> stepCosts; // the frame distance at each step of the path
    double totalCost = 0;   // the sum of stepCosts
    bool cancelled = false;
};

// progress(fraction in [0, 1]) is called from the calling thread now and then; when it returns
// false the search stops and the result is marked cancelled (with no path). Sequences of different
// dims give an empty result.
DtwResult warpFrames(const MfccFrames &a, const MfccFrames &b, const DtwOptions &options = {},
                     const std::function<bool(double)> &progress = {});

} // namespace lirra

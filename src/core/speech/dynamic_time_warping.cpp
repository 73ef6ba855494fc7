/*
 * Finds the least-cost monotone alignment between two MFCC frame sequences by a coarse-to-fine
 * search. warpFrames repeatedly halves both sequences until the full matrix fits
 * options.fullMatrixCells, then solves the coarsest level over every cell. For each finer level,
 * it turns the previous path into a SearchWindow with projectPath and solves again within that
 * window. The vector path is shared between levels: each solve overwrites it, and the next
 * projectPath reads it. solve keeps two rows of costs and one back-pointer byte per window cell,
 * then follows the back-pointers from the last cell to rebuild the path.
 */
#include "core/speech/dynamic_time_warping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace lirra {

namespace {

// The cells searched: for each row i of a, the columns lo[i] … hi[i] of b. Both bounds never go
// down from one row to the next and neighbouring rows overlap or touch, so a path always exists.
struct SearchWindow {
    std::vector<qint32> lo, hi;
    qint64 cells() const
    {
        qint64 total = 0;
        for (std::size_t i = 0; i < lo.size(); ++i)
            total += hi[i] - lo[i] + 1;
        return total;
    }
};

// Averages frames in pairs. With an odd count, the last frame is paired with itself and so copied;
// for example, 5 frames become 3, from (0,1), (2,3) and (4,4). The count (n + 1) / 2 means each
// coarse row covers exactly the fine rows 2a and 2a + 1.
MfccFrames halve(const MfccFrames &frames)
{
    MfccFrames half;
    half.dims = frames.dims;
    const qsizetype n = frames.count();
    const qsizetype halfCount = (n + 1) / 2;
    half.values.resize(halfCount * frames.dims);
    for (qsizetype i = 0; i < halfCount; ++i) {
        const float *first = frames.frame(2 * i);
        const float *second = 2 * i + 1 < n ? frames.frame(2 * i + 1) : first;
        float *out = half.frame(i);
        for (int d = 0; d < frames.dims; ++d)
            out[d] = 0.5f * (first[d] + second[d]);
    }
    return half;
}

float distance(const float *x, const float *y, int dims)
{
    float sum = 0;
    for (int d = 0; d < dims; ++d) {
        const float diff = x[d] - y[d];
        sum += diff * diff;
    }
    return std::sqrt(sum);
}

// The coarse path, doubled in both directions and widened by radius.
SearchWindow projectPath(const std::vector<DtwStep> &coarsePath, qint32 n, qint32 m, int radius)
{
    // Starting lo at the maximum and hi at -1 lets the first coarse step that reaches a row set
    // both bounds. For example, with n = 7 and m = 10, the step (3, 5) covers only row 6, because
    // 2·3 + 1 exceeds n − 1. Its columns 10 and 11 are both clipped to 9.
    SearchWindow band;
    band.lo.assign(std::size_t(n), std::numeric_limits<qint32>::max());
    band.hi.assign(std::size_t(n), -1);
    for (const DtwStep &step : coarsePath) {
        for (qint32 row = 2 * step.a; row <= std::min(2 * step.a + 1, n - 1); ++row) {
            band.lo[std::size_t(row)] = std::min(band.lo[std::size_t(row)], std::min(2 * step.b, m - 1));
            band.hi[std::size_t(row)] = std::max(band.hi[std::size_t(row)], std::min(2 * step.b + 1, m - 1));
        }
    }
    SearchWindow window;
    window.lo.resize(std::size_t(n));
    window.hi.resize(std::size_t(n));
    for (qint32 row = 0; row < n; ++row) {
        // Both bounds rise with the row, so the widest reach within radius rows is at its ends.
        window.lo[std::size_t(row)] = std::max(0, band.lo[std::size_t(std::max(0, row - radius))] - radius);
        window.hi[std::size_t(row)] = std::min(m - 1, band.hi[std::size_t(std::min(n - 1, row + radius))] + radius);
    }
    return window;
}

// One back-pointer per cell. Unreachable marks a cell with no finite predecessor inside the
// window.
enum : std::uint8_t { FromDiagonal, FromPreviousRow, FromPreviousColumn, Unreachable };

// Solves the warping within window; false when progress asked to stop.
bool solve(const MfccFrames &a, const MfccFrames &b, const SearchWindow &window,
           std::vector<DtwStep> &path, const std::function<bool(qint64)> &rowsDone)
{
    // rowStart holds prefix sums of row widths, so each row's cells are packed into from and cell
    // (i, j) sits at rowStart[i] + j − lo[i]. For example, row 0 spanning columns 0..3 and row 1
    // spanning 2..5 give rowStart {0, 4, 8}, which puts (1, 3) at 5.
    const qint32 n = qint32(a.count());
    const int dims = a.dims;
    std::vector<qint64> rowStart(std::size_t(n) + 1, 0);
    for (qint32 i = 0; i < n; ++i)
        rowStart[std::size_t(i) + 1] = rowStart[std::size_t(i)] + window.hi[std::size_t(i)] - window.lo[std::size_t(i)] + 1;
    std::vector<std::uint8_t> from(static_cast<std::size_t>(rowStart.back()));
    std::vector<double> previous, current;
    constexpr double Infinite = std::numeric_limits<double>::infinity();

    for (qint32 i = 0; i < n; ++i) {
        const qint32 lo = window.lo[std::size_t(i)];
        const qint32 hi = window.hi[std::size_t(i)];
        // For row 0, the range 0..-1 is empty, so no cell looks upward.
        const qint32 prevLo = i > 0 ? window.lo[std::size_t(i) - 1] : 0;
        const qint32 prevHi = i > 0 ? window.hi[std::size_t(i) - 1] : -1;
        current.assign(std::size_t(hi - lo + 1), Infinite);
        std::uint8_t *rowFrom = from.data() + rowStart[std::size_t(i)];
        const float *x = a.frame(i);
        for (qint32 j = lo; j <= hi; ++j) {
            double best = Infinite;
            std::uint8_t step = Unreachable;
            // The origin costs 0 before its own distance is added. Its step is never read, because
            // the traceback stops there.
            if (i == 0 && j == 0) {
                best = 0;
                step = FromDiagonal;
            } else {
                // Predecessors are tested as diagonal, then the row above, then the left cell,
                // each needing a strictly lower cost. Ties therefore keep the diagonal, then the
                // vertical step. Cells outside the previous row's window count as infinite.
                if (i > 0 && j > 0 && j - 1 >= prevLo && j - 1 <= prevHi) {
                    best = previous[std::size_t(j - 1 - prevLo)];
                    step = FromDiagonal;
                }
                if (i > 0 && j >= prevLo && j <= prevHi && previous[std::size_t(j - prevLo)] < best) {
                    best = previous[std::size_t(j - prevLo)];
                    step = FromPreviousRow;
                }
                if (j > lo && current[std::size_t(j - 1 - lo)] < best) {
                    best = current[std::size_t(j - 1 - lo)];
                    step = FromPreviousColumn;
                }
            }
            // The cell's cost is the cheapest predecessor plus its own frame distance. Unreachable
            // cells stay infinite.
            rowFrom[j - lo] = best == Infinite ? std::uint8_t(Unreachable) : step;
            if (best != Infinite)
                current[std::size_t(j - lo)] = best + distance(x, b.frame(j), dims);
        }
        // The finished row becomes previous. current is reassigned at the start of the next row.
        std::swap(previous, current);
        // Progress is checked every 256 rows; for example, at i = 255 it reports 256 rows done.
        if ((i & 255) == 255 && rowsDone && !rowsDone(i + 1))
            return false;
    }

    path.clear();
    // The traceback starts at the last cell and follows the back-pointers. It relies on (n − 1, m
    // − 1) lying in the last row's window.
    qint32 i = n - 1;
    qint32 j = qint32(b.count()) - 1;
    while (true) {
        path.push_back({i, j});
        if (i == 0 && j == 0)
            break;
        const std::uint8_t step = from[std::size_t(rowStart[std::size_t(i)] + j - window.lo[std::size_t(i)])];
        if (step == FromDiagonal) {
            --i;
            --j;
        } else if (step == FromPreviousRow) {
            --i;
        } else if (step == FromPreviousColumn) {
            --j;
        } else {
            break; // cannot happen: the window always holds a path
        }
    }
    // The path was collected from end to start.
    std::reverse(path.begin(), path.end());
    return true;
}

} // namespace

DtwResult warpFrames(const MfccFrames &a, const MfccFrames &b, const DtwOptions &options,
                     const std::function<bool(double)> &progress)
{
    DtwResult result;
    // An empty sequence or mismatched dims gives the default result: an empty path, cost 0 and not
    // cancelled.
    if (a.count() == 0 || b.count() == 0 || a.dims != b.dims)
        return result;

    // levels[0] is the input; each next one half as long, until the full matrix is small.
    std::deque<MfccFrames> coarser; // keeps its elements in place as it grows
    std::vector<const MfccFrames *> levelsA{&a}, levelsB{&b};
    // Both sequences are halved together while the matrix is too large and either side has more
    // than one frame. For example, 3000 × 3000 = 9 000 000 exceeds the default limit, while 1500 ×
    // 1500 = 2 250 000 does not, so there are two levels.
    while (levelsA.back()->count() * levelsB.back()->count() > options.fullMatrixCells
           && (levelsA.back()->count() > 1 || levelsB.back()->count() > 1)) {
        coarser.push_back(halve(*levelsA.back()));
        levelsA.push_back(&coarser.back());
        coarser.push_back(halve(*levelsB.back()));
        levelsB.push_back(&coarser.back());
    }

    // Progress: each level weighs its share of the rows of all levels.
    qint64 allRows = 0;
    // Only a's rows are counted. Continuing the example, 3000 + 1500 = 4500, so the coarse level
    // reports fractions up to 1500 / 4500.
    for (const MfccFrames *level : levelsA)
        allRows += level->count();
    qint64 rowsBefore = 0;

    std::vector<DtwStep> path;
    for (int level = int(levelsA.size()) - 1; level >= 0; --level) {
        const MfccFrames &la = *levelsA[std::size_t(level)];
        const MfccFrames &lb = *levelsB[std::size_t(level)];
        const qint32 n = qint32(la.count());
        const qint32 m = qint32(lb.count());
        SearchWindow window;
        // The coarsest level searches every column of every row.
        if (level == int(levelsA.size()) - 1) {
            window.lo.assign(std::size_t(n), 0);
            window.hi.assign(std::size_t(n), m - 1);
        } else {
            window = projectPath(path, n, m, options.radius);
        }
        // rowsBefore is captured by reference, so each level's callback adds the rows of the
        // levels already solved.
        const auto rowsDone = [&](qint64 rows) {
            return !progress || progress(double(rowsBefore + rows) / double(allRows));
        };
        // On cancel, the partial path is dropped and the result has no path.
        if (!solve(la, lb, window, path, rowsDone)) {
            result.cancelled = true;
            return result;
        }
        rowsBefore += n;
    }

    result.path.reserve(qsizetype(path.size()));
    result.stepCosts.reserve(qsizetype(path.size()));
    // Level 0 is solved last, so path indexes the original frames. Its costs are computed again
    // here from those frames.
    for (const DtwStep &step : path) {
        const float cost = distance(a.frame(step.a), b.frame(step.b), a.dims);
        result.path.append(step);
        result.stepCosts.append(cost);
        result.totalCost += cost;
    }
    // The final call's return value is ignored, because the work is already done.
    if (progress)
        progress(1.0);
    return result;
}

} // namespace lirra

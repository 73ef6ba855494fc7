#pragma once
// Arithmetic of the breakpoint strip, in twips. The strip is W twips wide; a clip of L ms is laid
// across it with a 45-twip left margin and 150 twips of margins in all. Mark times are in tenths
// of a second. Every function refuses (nullopt) when the clip length is not known (L < 100) or
// the strip is too narrow to lay anything out (W <= 150).

#include <QtGlobal>
#include <optional>

namespace lirra {

// Marker width and the strip's fixed geometry.
constexpr int MarkerWidthTwips = 45;
constexpr int MarkerHeightTwips = 660;
constexpr int MarkerTopTwips = -15;
constexpr int StripHeightTwips = 630;
constexpr int StripCentreTwips = 300;

// Rounds to the nearest whole number, a half to the even neighbour.
qint64 roundHalfEven(double value);

// x(t): the left edge of the marker of a mark at `tenths`: 45 + (W - 150) * t / (L / 100).
std::optional<double> markerLeftTwips(qint64 tenths, qint64 lengthMs, int widthTwips);

// t(x): the time under strip position x, (L / 100) * (x - 45) / (W - 150) rounded. Negative in
// the left margin and past L / 100 right of the clip's end; the callers decide.
std::optional<qint64> tenthsAtTwips(double xTwips, qint64 lengthMs, int widthTwips);

// True when a mark at `tenths` would lie in the last 15 twips of the strip (W * t / (L / 100) >
// W - 15): such a mark is not added at the playing position. True also when L is unknown.
bool tooCloseToStripEnd(qint64 tenths, qint64 lengthMs, int widthTwips);

// A marker drag. The marker's left edge is `leftTwips`; the mouse is `offsetTwips` right of it
// (negative: left). The first marker never moves, and moves under 60 twips are ignored
// (nullopt). Otherwise the new left edge: at most 60 twips left of the next marker (the last
// marker: at most W - 30), at least 120 twips right of the previous one.
struct MarkerDrag {
    int markerNumber = 0;           // 1-based among the lesson's markers
    bool isLast = false;
    double leftTwips = 0;
    double previousLeftTwips = 0;   // of marker markerNumber - 1
    double nextLeftTwips = 0;       // of marker markerNumber + 1 (unused for the last)
};
std::optional<qint64> draggedMarkerLeftTwips(const MarkerDrag &drag, double offsetTwips, int widthTwips);

// The time of a dragged marker's new left edge: (L div 100) * (a - 45) / (W - 150) rounded, with
// the length taken in whole tenths.
std::optional<qint64> draggedMarkerTenths(qint64 leftTwips, qint64 lengthMs, int widthTwips);

} // namespace lirra

#pragma once
// Sentence repeat: the stretch of the clip that repeats while a mark is selected, and the check
// on each position report that sends playback back when it has run past that stretch anyway
// (the player's own loop is the exact one; the check is the fallback).

#include <QList>
#include <QtGlobal>
#include <optional>

namespace lirra {

struct LoopRange {
    qint32 startMs = 0;
    qint32 endMs = 0;
    bool operator==(const LoopRange &) const = default;
};

// The repeating stretch of the lesson's mark `selected` (0-based) among marks starting at
// `markStartsMs` (in order): [start, next start); the last mark [start, L - 100), or up to L when
// it starts within 100 ms of the end. nullopt for a lesson (selected < 0), for the last mark
// while L is unknown (0), and for a mark whose next one does not start later.
std::optional<LoopRange> sentenceLoopRange(const QList<qint64> &markStartsMs, qsizetype selected, qint32 lengthMs);

// Where to seek at position p: the range's start once p is past its end (for the last mark:
// at its end), else nullopt.
std::optional<qint32> sentenceLoopSeek(const LoopRange &range, bool lastMark, qint32 positionMs);

} // namespace lirra

#pragma once
// Breakpoints placed by the pauses of a lesson's sound: a late breakpoint pulled back to the
// speech it was meant for, and a lesson cut into sentences at its pauses. Times of marks are
// tenths of a second; pauses come from findSilences in milliseconds.

#include "core/media/silence_finder.h"

#include <QList>

namespace lirra {

// A breakpoint this long after the end of a pause (or inside one) belongs to the speech after it.
constexpr qint64 SnapWindowMs = 400;
// A sentence starts this long before its speech.
constexpr qint64 LeadBeforeSpeechMs = 100;

// Where a new breakpoint at `tenths` goes. Inside a gap or within SnapWindowMs after its end it
// moves to LeadBeforeSpeechMs before the gap's end (whole tenths, halves to even). The move never
// passes an existing mark (the marks keep their order), never lands on one, never goes before the
// previous mark + minDistanceTenths and never comes nearer than minDistanceTenths to the next one
// than it was; when it would, the breakpoint stays at `tenths`. A breakpoint on an existing mark
// stays where it is (the caller refuses it). markTenths: the lesson's marks, ascending.
qint64 snappedMarkTenths(qint64 tenths, const QList<SilenceGap> &gaps, const QList<qint64> &markTenths,
                         qint64 minDistanceTenths);

// The marks of a lesson cut at its pauses: 0 (the lesson start), then LeadBeforeSpeechMs before
// each start of speech that follows a gap; ascending, without repeats.
QList<qint64> autoCutMarkTenths(const SilenceReport &report);

} // namespace lirra

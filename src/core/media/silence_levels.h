#pragma once
// The pause analysis of findSilences over levels measured elsewhere, for a sound read as a stream
// (the aligner reads its recording once, in pieces, and measures the levels as it goes).

#include "core/media/silence_finder.h"

#include <vector>

namespace lirra {

// levels[i] is the level in dBFS (levelOfSamplesDb) of the samplesPerLevel sample frames from
// i · samplesPerLevel (about 10 ms each), of a sound of sampleCount sample frames at sampleRateHz.
SilenceReport findSilencesInLevels(const std::vector<float> &levels, qint64 samplesPerLevel, int sampleRateHz,
                                   qint64 sampleCount, const SilenceOptions &options = {});

// The level in dBFS of `samples` 16-bit values whose squares add up to sumOfSquares (-120 for
// digital silence).
double levelOfSamplesDb(double sumOfSquares, qint64 samples);

} // namespace lirra

#pragma once
// Compares two sounds: each becomes normalised MFCC frames (MfccAnalyzer, normaliseCepstra) and
// the frames are warped onto each other (warpFrames). Both sounds are 16-bit mono PCM at
// MfccAnalyzer::SampleRateHz. Used to place a text's synthetic speech on a recording and to
// compare a learner's own voice with a sentence.

#include "core/speech/dynamic_time_warping.h"
#include "core/speech/real_spectrum.h"

#include <QString>

namespace lirra {

struct SoundAlignment {
    QString error;           // set when a sound is shorter than one frame; nothing else is then set
    DtwResult warping;       // frame pairs (first sound, second sound) and their distances
    // The mean frame distance along the path: 0 for the same sound, larger the more the two
    // differ in what is said and how.
    double meanStepCost = 0;
};

SoundAlignment alignSounds(const qint16 *first, qsizetype firstCount, const qint16 *second,
                           qsizetype secondCount, const RealSpectrumFactory &spectrum,
                           const DtwOptions &options = {});

} // namespace lirra

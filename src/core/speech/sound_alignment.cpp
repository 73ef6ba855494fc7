/*
 * Turns both sounds into normalised MFCC frames with one analyser, warps the first onto the second
 * and divides the path's total cost by its step count to give the mean step cost.
 */
#include "core/speech/sound_alignment.h"

#include "core/speech/mfcc_analyzer.h"

namespace lirra {

SoundAlignment alignSounds(const qint16 *first, qsizetype firstCount, const qint16 *second,
                           qsizetype secondCount, const RealSpectrumFactory &spectrum,
                           const DtwOptions &options)
{
    SoundAlignment result;
    // Checked before any analysis, so that warping only ever sees at least one frame per sound.
    if (MfccAnalyzer::frameCountFor(firstCount) == 0 || MfccAnalyzer::frameCountFor(secondCount) == 0) {
        result.error = QStringLiteral("a sound is shorter than one analysis frame");
        return result;
    }
    MfccAnalyzer analyzer(spectrum);
    MfccFrames a = analyzer.analyse(first, firstCount);
    MfccFrames b = analyzer.analyse(second, secondCount);
    normaliseCepstra(a);
    normaliseCepstra(b);
    result.warping = warpFrames(a, b, options);
    if (!result.warping.path.isEmpty())
        result.meanStepCost = result.warping.totalCost / double(result.warping.path.size());
    return result;
}

} // namespace lirra

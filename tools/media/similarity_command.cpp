// lirra-tool similarity: how close a take comes to a sentence, as the learner shows it.

#include "media_module.h"
#include "tool_output.h"

#include "core/speech/mfcc_analyzer.h"
#include "core/speech/voice_similarity.h"
#include "json_writer.h"
#include "media/ffmpeg/decode_to_wav.h"
#include "media/ffmpeg/ffmpeg_pcm_stream.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QFileInfo>

namespace lirra::tool {

namespace {

// A sound file is compared whole; longer than this it is no take of one sentence.
constexpr qint64 LongestSoundSamples = qint64(10) * 60 * MfccAnalyzer::SampleRateHz;

// The whole sound of a file as the analysis reads it; false with *error set when it cannot be read.
bool readSound(const QString &path, QList<qint16> *samples, QString *error)
{
    // Checked first, so a missing path gets a plain message instead of the stream's open error.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("no such file");
        return false;
    }
    media::FfmpegPcmStream stream;
    if (!stream.open(path)) {
        *error = stream.error();
        return false;
    }
    qint16 buffer[4096];
    for (;;) {
        // The result is the count of samples got: negative on error, zero at the end of the sound.
        const qsizetype got = stream.read(buffer, std::size(buffer));
        if (got < 0) {
            *error = stream.error();
            return false;
        }
        if (got == 0)
            return true;
        // Checked before appending, so the list never grows beyond LongestSoundSamples, which is
        // ten minutes at the analyzer's sample rate.
        if (samples->size() + got > LongestSoundSamples) {
            *error = QStringLiteral("longer than ten minutes");
            return false;
        }
        samples->append(QList<qint16>(buffer, buffer + got));
    }
}

} // namespace

int runSimilarity(const QStringList &arguments)
{
    // Exactly two paths, TAKE then SENTENCE; a leading dash is refused so that options are never
    // taken as file names.
    if (arguments.size() != 2 || arguments[0].startsWith(QLatin1Char('-')) || arguments[1].startsWith(QLatin1Char('-'))) {
        printError(QStringLiteral("usage: lirra-tool similarity TAKE SENTENCE\n"));
        return 2;
    }
    media::silenceFfmpegLog();
    QList<qint16> sounds[2];
    // sounds[0] is the take and sounds[1] the sentence; a read failure on either exits with 2, the
    // same code as a usage error.
    for (int i = 0; i < 2; ++i) {
        QString error;
        if (!readSound(arguments[i], &sounds[i], &error)) {
            printError(QStringLiteral("%1: cannot read the sound: %2\n").arg(arguments[i], error));
            return 2;
        }
    }
    const VoiceSimilarity result = compareVoices(sounds[0].constData(), sounds[0].size(), sounds[1].constData(),
                                                 sounds[1].size(), media::fftwSpectrumFactory());
    if (result.problem != SimilarityProblem::None) {
        // Any problem other than SilentTake is reported against the sentence file, index 1.
        const QString &silent = arguments[result.problem == SimilarityProblem::SilentTake ? 0 : 1];
        printError(QStringLiteral("%1: no speech to compare (silent)\n").arg(silent));
        return 1;
    }
    QStringList weak;
    // Each weak stretch becomes a two-number array [startMs, endMs].
    for (const TimeStretchMs &stretch : result.weakStretches)
        weak << jsonNumberArray(QList<qint64>{stretch.startMs, stretch.endMs});
    // similarity is passed as a whole number, and speed is formatted with two decimals, so 1.234
    // gives 1.23.
    printOut(JsonObject()
                 .add(QStringLiteral("similarity"), qint64(result.similarity))
                 .add(QStringLiteral("speed"), QString::number(result.speed, 'f', 2))
                 .add(QStringLiteral("weak"), jsonArray(weak))
                 .render()
             + QLatin1Char('\n'));
    return 0;
}

} // namespace lirra::tool

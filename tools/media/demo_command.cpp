/*
 * Builds the demo course into an output folder from a UTF-8 course description, which is the
 * built-in resource unless a SOURCE path is given. The text is checked and parsed, then handed to
 * buildDemo with two callbacks: one speaks English text into PCM through the speech synthesiser,
 * and the other encodes PCM into an MP3 file. Each failure prints a message and returns 1, and bad
 * usage returns 2.
 */
#include "media_module.h"
#include "tool_output.h"

#include "core/common/atomic_file.h"
#include "core/demo/demo_builder.h"
#include "media/espeak/espeak_synthesis.h"
#include "media/ffmpeg/decode_to_wav.h"
#include "media/ffmpeg/mp3_encoder.h"

#include <QElapsedTimer>

namespace lirra::tool {

namespace {

constexpr int DemoWordsPerMinute = 140; // a learner's pace; the library's normal one is 175
constexpr int DemoBitRate = 32000;      // plenty for speech at 22050 Hz mono
// A Qt resource path (the leading colon), used when no SOURCE argument is given.
const char *const BuiltInSource = ":/lirra/demo/course.txt";

} // namespace

int runDemo(const QStringList &arguments)
{
    // Accepts exactly "build OUTDIR" or "build OUTDIR SOURCE"; any other shape is a usage error
    // with exit code 2.
    if (arguments.size() < 2 || arguments.size() > 3 || arguments[0] != QLatin1String("build")) {
        printError(QStringLiteral("usage: lirra-tool demo build OUTDIR [SOURCE.txt]\n"));
        return 2;
    }
    const QString sourcePath = arguments.size() == 3 ? arguments[2] : QString::fromLatin1(BuiltInSource);
    QByteArray bytes;
    QString error;
    // The last argument, 1 << 20 = 1,048,576, is the byte limit handed to the reader.
    if (!readWholeFile(sourcePath, &bytes, &error, 1 << 20)) {
        printError(QStringLiteral("%1: %2\n").arg(sourcePath, error));
        return 1;
    }
    const QString text = QString::fromUtf8(bytes);
    // Round-trip check: invalid UTF-8 decodes with replacement characters, so re-encoding no
    // longer matches the original bytes and the file is refused.
    if (text.toUtf8() != bytes) {
        printError(QStringLiteral("%1: not UTF-8 text\n").arg(sourcePath));
        return 1;
    }
    DemoSource source;
    if (!parseDemoSource(text, &source, &error)) {
        printError(QStringLiteral("%1: %2\n").arg(sourcePath, error));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    media::silenceFfmpegLog();
    // Returns true only when the synthesiser reported no error and produced at least one sample;
    // the error text is passed back either way, empty on success.
    const auto speak = [](const QString &english, QByteArray *pcm, int *rateHz, QString *why) {
        const media::SpeechPcm speech = media::synthesiseSpeech(english, QStringLiteral("en"), DemoWordsPerMinute);
        *pcm = speech.samples;
        *rateHz = speech.sampleRateHz;
        *why = speech.error;
        return speech.error.isEmpty() && !pcm->isEmpty();
    };
    const auto writeMp3 = [](const QByteArray &pcm, int rateHz, const QString &path, QString *why) {
        return media::encodeMp3File(pcm, rateHz, DemoBitRate, path, why);
    };
    DemoReport report;
    // buildDemo drives both callbacks and fills report; on failure, error carries its message.
    if (!buildDemo(source, arguments[1], speak, writeMp3, &error, &report)) {
        printError(QStringLiteral("%1\n").arg(error));
        return 1;
    }
    // The closing summary is printed through printError, like the failures; soundSeconds is shown
    // with one decimal and the time is measured from just before synthesis setup.
    printError(QStringLiteral("%1: %2 lessons, %3 sentences, %4 s of sound, %5 bytes in %6 ms\n")
                   .arg(arguments[1])
                   .arg(source.lessons.size())
                   .arg(source.sentenceCount())
                   .arg(report.soundSeconds, 0, 'f', 1)
                   .arg(report.totalBytes)
                   .arg(clock.elapsed()));
    return 0;
}

} // namespace lirra::tool

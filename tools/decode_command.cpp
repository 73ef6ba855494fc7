/*
 * Implements the "decode" command through the FFmpeg-based decodeToWav. Progress and the final
 * rate, channels and frame count go to stderr. Exit code 2 means bad usage and 1 means a decode
 * error.
 */
#include "tool_commands.h"

#include "media/ffmpeg/decode_to_wav.h"

namespace lirra::tool {

int runDecode(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        printError(QStringLiteral("usage: lirra-tool decode SOURCE TARGET.wav\n"));
        return 2;
    }
    const QString &source = arguments[0];
    const QString &target = arguments[1];
    // Quietens FFmpeg's own logging so it does not break into the one-line progress display.
    media::silenceFfmpegLog();
    const media::DecodeToWavResult result = media::decodeToWav(
        source, target,
        [](double fraction) {
            printError(QStringLiteral("\r%1%").arg(qRound(fraction * 100), 3));
        },
        nullptr);
    if (!result.error.isEmpty()) {
        printError(QStringLiteral("\n%1\n").arg(result.error));
        return 1;
    }
    printError(QStringLiteral("\n%1: %2 Hz, %3 channel(s), %4 sample frames\n")
                   .arg(target)
                   .arg(result.sampleRateHz)
                   .arg(result.channels)
                   .arg(result.frameCount));
    return 0;
}

} // namespace lirra::tool

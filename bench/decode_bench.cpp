// Decode throughput: a 30-minute MP3 (made here with the ffmpeg command line) decoded to WAV by
// the program's decoder and, in the same run, by `ffmpeg -i SRC -f wav`. Target: at least as fast.

#include "media/ffmpeg/decode_to_wav.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("long.mp3"));
    const int seconds = argc > 1 ? atoi(argv[1]) : 1800;
    std::printf("making a %d s MP3 ...\n", seconds);
    std::fflush(stdout);
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
                           QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"),
                           QStringLiteral("128k"), QStringLiteral("-y"), source})
        != 0) {
        std::fprintf(stderr, "ffmpeg could not make the source\n");
        return 1;
    }
    lirra::media::silenceFfmpegLog();
    QElapsedTimer timer;
    timer.start();
    const auto result = lirra::media::decodeToWav(source, dir.filePath(QStringLiteral("ours.wav")), {}, nullptr);
    const qint64 oursMs = timer.elapsed();
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "decode failed: %s\n", qPrintable(result.error));
        return 1;
    }
    timer.restart();
    QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                                 QStringLiteral("-i"), source, QStringLiteral("-f"),
                                                 QStringLiteral("wav"), QStringLiteral("-y"),
                                                 dir.filePath(QStringLiteral("cli.wav"))});
    const qint64 cliMs = timer.elapsed();
    std::printf("decoder:      %6lld ms (%.0fx real time), %lld frames\n", static_cast<long long>(oursMs),
                seconds * 1000.0 / qMax<qint64>(1, oursMs), static_cast<long long>(result.frameCount));
    std::printf("ffmpeg CLI:   %6lld ms (%.0fx real time)\n", static_cast<long long>(cliMs),
                seconds * 1000.0 / qMax<qint64>(1, cliMs));
    std::printf("target: decoder at least as fast as the CLI -> %s\n", oursMs <= cliMs ? "met" : "NOT met");
    return 0;
}

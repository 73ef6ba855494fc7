// Decode throughput: a long 128 kb/s stereo MP3 (made here with the ffmpeg command line) decoded
// to WAV by the program's decoder and by `ffmpeg -i SRC -f wav`, in alternating order over
// several rounds; each figure is the fastest round.
//
// The decoder syncs its target to disk before renaming it into place; the command line leaves
// its output in the page cache. So the command line is timed alone and followed by an
// fdatasync() of its output, and the decoder both whole and without its final sync and rename.
// Everything dirty is synced before each timed step, so one step's writes are not paid by the
// next. The command line's time includes starting the process.
//
// Usage: decode_bench [SECONDS of sound, 1800] [ROUNDS, 3]

#include "media/ffmpeg/decode_to_wav.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

bool ffmpeg(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             QStringList{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")}
                                 + arguments)
           == 0;
}

// Sample frames in a 16-bit stereo WAV written by the command line (its header has extra chunks).
qint64 cliFrames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(4096);
    const qsizetype data = head.indexOf("data");
    if (data < 0 || data + 8 > head.size())
        return -1;
    const auto *size = reinterpret_cast<const uchar *>(head.constData() + data + 4);
    return qint64(size[0] | size[1] << 8 | size[2] << 16 | quint32(size[3]) << 24) / 4;
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

const char *verdict(qint64 ms, qint64 targetMs)
{
    return ms <= targetMs ? "met" : "NOT met";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 1800;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("long.mp3"));
    const QString ours = dir.filePath(QStringLiteral("ours.wav"));
    const QString cli = dir.filePath(QStringLiteral("cli.wav"));
    std::printf("load average %s; making a %d s MP3 ...\n", qPrintable(loadAverage()), seconds);
    std::fflush(stdout);
    if (!ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
                 QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                 source})) {
        std::fprintf(stderr, "ffmpeg could not make the source\n");
        return 1;
    }
    lirra::media::silenceFfmpegLog();

    qint64 oursMs = LLONG_MAX, oursUnsyncedMs = LLONG_MAX, cliMs = LLONG_MAX, cliSyncedMs = LLONG_MAX;
    qint64 frames = 0, framesByCli = 0;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < 2; ++step) {
            ::sync();
            if ((step + round) % 2 == 0) {
                timer.start();
                const auto result = lirra::media::decodeToWav(source, ours, {}, nullptr);
                const qint64 ms = timer.elapsed();
                if (!result.error.isEmpty()) {
                    std::fprintf(stderr, "decode failed: %s\n", qPrintable(result.error));
                    return 1;
                }
                std::printf("round %d decoder:    %6lld ms, of which %4lld ms final sync and rename\n", round + 1,
                            static_cast<long long>(ms), static_cast<long long>(result.commitMs));
                oursMs = std::min(oursMs, ms);
                oursUnsyncedMs = std::min(oursUnsyncedMs, ms - result.commitMs);
                frames = result.frameCount;
            } else {
                timer.start();
                if (!ffmpeg({QStringLiteral("-i"), source, QStringLiteral("-f"), QStringLiteral("wav"), cli})) {
                    std::fprintf(stderr, "ffmpeg could not decode the source\n");
                    return 1;
                }
                const qint64 ms = timer.elapsed();
                syncFile(cli);
                const qint64 syncedMs = timer.elapsed();
                std::printf("round %d ffmpeg CLI: %6lld ms, %6lld ms with fdatasync\n", round + 1,
                            static_cast<long long>(ms), static_cast<long long>(syncedMs));
                cliMs = std::min(cliMs, ms);
                cliSyncedMs = std::min(cliSyncedMs, syncedMs);
                framesByCli = cliFrames(cli);
            }
        }
        QFile::remove(ours);
        QFile::remove(cli);
    }

    const auto line = [&](const char *what, qint64 ms, const char *target, qint64 targetMs) {
        std::printf("%-34s %6lld ms (%4.0fx real time)  target <= %s %lld ms -> %s\n", what,
                    static_cast<long long>(ms), seconds * 1000.0 / std::max<qint64>(1, ms), target,
                    static_cast<long long>(targetMs), verdict(ms, targetMs));
    };
    std::printf("fastest of %d rounds, %d s of sound; load average now %s\n", rounds, seconds,
                qPrintable(loadAverage()));
    std::printf("%-34s %6lld ms (%4.0fx real time)\n", "ffmpeg CLI", static_cast<long long>(cliMs),
                seconds * 1000.0 / std::max<qint64>(1, cliMs));
    std::printf("%-34s %6lld ms (%4.0fx real time)\n", "ffmpeg CLI + fdatasync", static_cast<long long>(cliSyncedMs),
                seconds * 1000.0 / std::max<qint64>(1, cliSyncedMs));
    line("decoder, decode+write", oursUnsyncedMs, "CLI", cliMs);
    line("decoder, including sync", oursMs, "CLI + fdatasync", cliSyncedMs);
    line("decoder, including sync (strict)", oursMs, "CLI", cliMs);
    std::printf("%-34s %lld, CLI %lld -> %s\n", "sample frames", static_cast<long long>(frames),
                static_cast<long long>(framesByCli), frames == framesByCli ? "same" : "DIFFERENT");
    return 0;
}

// Decoding a long MP3 to WAV as a user compares it: three whole processes started the same way
// and timed from outside (whole_process.h), in an order that rotates every round, over several
// rounds; each figure is the median.
//   lirra-tool decode SRC OUT.wav
//   ffmpeg -i SRC -f wav OUT.wav
//   mpg123 -w OUT.wav SRC          (skipped when mpg123 is not installed)
// Our decoder syncs its target to disk before renaming it into place; the others leave their
// output in the page cache. So every process is timed alone and again with an fdatasync() of its
// output after it exits. Everything dirty is synced before each timed run, so one run's writes
// are not paid by the next. Target: ours at most 1.0 x each of the others, both ways.
//
// Usage: decode_bench [SECONDS of sound, 1800] [ROUNDS, 5]

#include "whole_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace lirra::bench;

namespace {

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Sample frames in a 16-bit stereo WAV (the data chunk may follow other chunks).
qint64 wavFrames(const QString &path)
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

struct Decoder {
    const char *name;
    QStringList arguments; // {out} stands for the output
    std::vector<double> wallMs;
    std::vector<double> syncedMs;
    qint64 frames = -1;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 1800;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("long.mp3"));
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    std::printf("load average %s; making a %d s MP3 ...\n", qPrintable(loadAverage()), seconds);
    std::fflush(stdout);
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
                           QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"),
                           QStringLiteral("128k"), source})
        != 0) {
        std::fprintf(stderr, "ffmpeg could not make the source\n");
        return 1;
    }

    std::vector<Decoder> decoders{
        {"lirra-tool decode", {QStringLiteral(LIRRA_TOOL), QStringLiteral("decode"), source, QStringLiteral("{out}")}, {}, {}},
        {"ffmpeg -i SRC -f wav", {QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                                  QStringLiteral("-i"), source, QStringLiteral("-f"), QStringLiteral("wav"),
                                  QStringLiteral("{out}")}, {}, {}},
    };
    if (!QStandardPaths::findExecutable(QStringLiteral("mpg123")).isEmpty())
        decoders.push_back({"mpg123 -w OUT SRC", {QStringLiteral("mpg123"), QStringLiteral("-q"), QStringLiteral("-w"),
                                                  QStringLiteral("{out}"), source}, {}, {}});
    else
        std::printf("mpg123 is not installed: compared with ffmpeg only\n");

    for (int round = 0; round < rounds; ++round) {
        for (size_t step = 0; step < decoders.size(); ++step) {
            Decoder &d = decoders[(step + size_t(round)) % decoders.size()];
            QStringList arguments = d.arguments;
            arguments.replaceInStrings(QStringLiteral("{out}"), out);
            QFile::remove(out);
            ::sync();
            const double start = monotonicMs();
            const ProcessFigures f = runWholeProcess(arguments);
            if (f.exitCode != 0) {
                std::fprintf(stderr, "%s failed\n", d.name);
                return 1;
            }
            syncFile(out);
            d.wallMs.push_back(f.wallMs);
            d.syncedMs.push_back(monotonicMs() - start);
            d.frames = wavFrames(out);
            std::printf("round %d %-22s %7.0f ms, %7.0f ms with fdatasync\n", round + 1, d.name, f.wallMs,
                        d.syncedMs.back());
        }
    }
    QFile::remove(out);

    std::printf("\nmedian of %d rounds, %d s of sound; load average now %s\n", rounds, seconds,
                qPrintable(loadAverage()));
    for (const Decoder &d : decoders)
        std::printf("%-22s %7.0f ms (%4.0fx real time), %7.0f ms with fdatasync; %lld sample frames\n", d.name,
                    median(d.wallMs), seconds * 1000.0 / std::max(1.0, median(d.wallMs)), median(d.syncedMs),
                    static_cast<long long>(d.frames));
    const Decoder &ours = decoders.front();
    for (size_t i = 1; i < decoders.size(); ++i) {
        const double whole = median(ours.wallMs) / std::max(1.0, median(decoders[i].wallMs));
        const double synced = median(ours.syncedMs) / std::max(1.0, median(decoders[i].syncedMs));
        std::printf("ours / %-22s %.2f x as whole processes, %.2f x with fdatasync (target <= 1.00 x) -> %s\n",
                    decoders[i].name, whole, synced, whole <= 1.0 && synced <= 1.0 ? "met" : "NOT met");
        std::printf("sample frames, ours %lld, %s %lld -> %s\n", static_cast<long long>(ours.frames), decoders[i].name,
                    static_cast<long long>(decoders[i].frames), ours.frames == decoders[i].frames ? "same" : "DIFFERENT");
    }
    return 0;
}

// A long take recorded through the command-string interpreter from SDL's disk driver at 44100
// samples per second, 16-bit stereo, then saved as WAV.
//   capture_bench [minutes=60] [realtime seconds=10]
// The long take records `minutes` of sound as fast as the disk driver delivers it (the scratch
// file holds the take, so memory must stay flat); the real-time take records a few seconds at 1x,
// the pace of a real sound card, for the CPU cost per second of sound.
// Targets: memory growth over a 60-minute take at most 10 MB (the take lives in the scratch
// file), reported beside the whole process's peak, most of which are the shared libraries the
// benchmark links and is there before the first sample; CPU per second of sound small.

#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mci_tokens.h"
#include "media/sdl/sdl_wave_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace lirra;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 lengthBytes(MciInterpreter &mci)
{
    QString answer;
    mci.mciSendString(QStringLiteral("status capture length"), &answer);
    return answer.toLongLong();
}

struct Take {
    double soundSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double saveSeconds = 0;
    qint64 savedBytes = 0;
    double peakAfterTakeMb = 0; // before the save
};

// Records until targetBytes are captured (or for wallMs when targetBytes is 0), then saves.
Take record(const QString &folder, qint64 targetBytes, int wallMs)
{
    MciInterpreter mci({[] { return std::make_unique<media::SdlWaveDevice>(); }, nullptr}, folder);
    mci.mciSendString(QStringLiteral("open new type waveaudio alias capture"), nullptr);
    mci.mciSendString(QStringLiteral("set capture alignment 4 bitspersample 16 samplespersec 44100 "
                                     "channels 2 bytespersec 176400 time format bytes"),
                      nullptr);
    Take take;
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    if (mci.mciSendString(QStringLiteral("record capture"), nullptr) != 0) {
        std::fprintf(stderr, "record failed\n");
        return take;
    }
    if (targetBytes > 0) {
        while (lengthBytes(mci) < targetBytes)
            runEventsFor(100);
    } else {
        runEventsFor(wallMs);
    }
    mci.mciSendString(QStringLiteral("stop capture"), nullptr);
    take.wallSeconds = double(wall.elapsed()) / 1000.0;
    take.cpuSeconds = cpuSeconds() - cpu0;
    take.soundSeconds = double(lengthBytes(mci)) / 176400.0;
    take.peakAfterTakeMb = peakMegabytes();
    const QString saved = folder + QStringLiteral("/take.wav");
    QElapsedTimer save;
    save.start();
    mci.mciSendString(QStringLiteral("save capture ") + quoteMciWord(saved), nullptr);
    take.saveSeconds = double(save.elapsed()) / 1000.0;
    take.savedBytes = QFileInfo(saved).size();
    QFile::remove(saved);
    mci.mciSendString(QStringLiteral("close all"), nullptr);
    return take;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int minutes = args.size() > 1 ? args[1].toInt() : 60;
    const int realtimeSeconds = args.size() > 2 ? args[2].toInt() : 10;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.raw"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray second(176400, '\0');
        for (qsizetype i = 0; i < second.size(); ++i)
            second[i] = char(i * 13);
        file.write(second); // one second of sound, then the driver delivers silence
    }
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");

    qputenv("SDL_DISKAUDIODELAY", "0");
    const double beforeTakeMb = peakMegabytes();
    const Take fast = record(dir.path(), qint64(minutes) * 60 * 176400, 0);
    std::printf("%d-minute take, as fast as the disk driver runs:\n", minutes);
    std::printf("  sound %.1f s in %.1f s wall (%.0fx real time), CPU %.2f s = %.2f ms per second "
                "of sound\n",
                fast.soundSeconds, fast.wallSeconds, fast.soundSeconds / fast.wallSeconds,
                fast.cpuSeconds, fast.cpuSeconds * 1000.0 / fast.soundSeconds);
    std::printf("  save %.1f MB WAV in %.2f s\n", double(fast.savedBytes) / 1e6, fast.saveSeconds);
    std::printf("  memory growth over the take %.1f MB (target <= 10 MB), %.1f MB more through the save; "
                "whole-process peak %.1f MB, of which %.1f MB before the first sample\n",
                fast.peakAfterTakeMb - beforeTakeMb, peakMegabytes() - fast.peakAfterTakeMb, peakMegabytes(),
                beforeTakeMb);

    qunsetenv("SDL_DISKAUDIODELAY"); // the pace of a sound card
    const Take paced = record(dir.path(), 0, realtimeSeconds * 1000);
    std::printf("%d s take at 1x:\n  CPU %.3f s = %.2f ms per second of sound (%.2f%% of one core)\n",
                realtimeSeconds, paced.cpuSeconds, paced.cpuSeconds * 1000.0 / paced.soundSeconds,
                paced.cpuSeconds * 100.0 / paced.wallSeconds);
    std::printf("peak memory overall %.1f MB\n", peakMegabytes());
    return 0;
}

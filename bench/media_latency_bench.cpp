// Two figures of the media roles:
// - stop precision of mci_from + mci_to: how far past the end sound is written by mpv's ao=pcm
//   (target <= 5 ms);
// - time from clip_set_source + clip_play to the first position event (target <= 150 ms), with a
//   null audio output and with mpv's SDL output on SDL's disk driver, so that a device is opened
//   as on a desktop; the spread over the rounds (median and worst), not one reading.
//   media_latency_bench [rounds=12]

#include "media/ramp_capture.h"
#include "core/media/wav_header.h"
#include "media/mpv/mpv_clip_player.h"
#include "media/mpv/mpv_multimedia_control.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lirra;

namespace {

// Milliseconds from clip_set_source + clip_play to the first position event, one per round.
std::vector<double> firstPositionMs(const QString &source, const QMap<QString, QString> &options, int rounds)
{
    std::vector<double> readings;
    for (int round = 0; round < rounds; ++round) {
        media::MpvClipPlayer player(options);
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QObject::connect(&player, &ClipPlayer::clip_position_changed, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        player.clip_set_source(source);
        player.clip_play();
        loop.exec();
        readings.push_back(timer.nsecsElapsed() / 1e6);
    }
    return readings;
}

void printSpread(const char *output, std::vector<double> readings)
{
    std::sort(readings.begin(), readings.end());
    const auto over = std::count_if(readings.begin(), readings.end(), [](double ms) { return ms > 150; });
    std::printf("first position event, %-28s median %6.1f ms, worst %6.1f ms, %lld of %zu over 150 ms "
                "(target <= 150 ms)\n",
                output, readings[readings.size() / 2], readings.back(), static_cast<long long>(over),
                readings.size());
}

} // namespace

int main(int argc, char **argv)
{
    // mpv's SDL output below writes to a file through SDL's disk driver instead of a sound card.
    QTemporaryDir diskAudio;
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(diskAudio.filePath(QStringLiteral("sdl-out.raw"))));
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 12;
    QTemporaryDir dir;
    constexpr int RateHz = 8000;
    const QString source = dir.filePath(QStringLiteral("ramp.wav"));
    if (!test::writeRampWav(source, RateHz, 4 * RateHz))
        return 1;

    const QString out = dir.filePath(QStringLiteral("out.wav"));
    {
        media::MpvMultimediaControl control(test::pcmCaptureOptions(out, RateHz));
        control.mci_update_interval(10);
        control.mci_file_name(source);
        control.mci_command(QStringLiteral("Open"));
        control.mci_from(1000);
        control.mci_to(1500);
        control.mci_command(QStringLiteral("play"));
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        QObject::connect(&control, &MultimediaControl::mci_status, &loop, [&] {
            if (control.mci_mode() == MultimediaControl::ModeStopped)
                loop.quit();
        });
        loop.exec();
        control.mci_command(QStringLiteral("close"));
    }
    {
        const QVector<qint16> v = test::readCapturedSamples(out);
        // The stretch played last: from the last jump to the end of the output.
        const qsizetype n = v.size();
        qsizetype begin = 0;
        for (qsizetype i = 1; i < n; ++i)
            if (v[i] != v[i - 1] + 1)
                begin = i;
        const int last = n > 0 ? v[n - 1] : -1;
        std::printf("output: %lld samples, last stretch %d..%d\n", static_cast<long long>(n),
                    n > 0 ? int(v[begin]) : -1, last);
        const double pastMs = (last + 1 - 1500 * RateHz / 1000) * 1000.0 / RateHz;
        std::printf("stop precision: last sample played %d, %.3f ms past the end (target <= 5 ms)\n",
                    last, pastMs);
    }

    printSpread("null audio output:", firstPositionMs(source, {{QStringLiteral("ao"), QStringLiteral("null")}}, rounds));
    printSpread("SDL output, disk driver:",
                firstPositionMs(source,
                                {{QStringLiteral("ao"), QStringLiteral("sdl")},
                                 {QStringLiteral("audio-fallback-to-null"), QStringLiteral("no")}},
                                rounds));
    return 0;
}

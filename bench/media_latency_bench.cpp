// Two figures of the media roles:
// - stop precision of mci_from + mci_to at 0.5x, 1.0x and 2.0x: how far past the end, in media
//   time, sound is written by mpv's ao=pcm (target <= 5 ms): the sound's length x speed is the
//   media it played (the time-stretching filter keeps no ramp of consecutive values);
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

// Plays 1000..1500 ms of the ramp at `speed` with ao=pcm and prints how much media was played past
// the end.
void stopPrecision(const QString &source, const QString &out, int rateHz, double speed)
{
    {
        media::MpvMultimediaControl control(test::pcmCaptureOptions(out, rateHz));
        control.mci_set_speed(speed);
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
    const QVector<qint16> v = test::readCapturedSamples(out);
    const double mediaSamples = v.size() * speed;
    const double pastMs = (mediaSamples - 500.0 * rateHz / 1000) * 1000.0 / rateHz;
    std::printf("stop precision at %.1fx: %lld samples of sound = %.0f samples of media, %.3f ms past the end "
                "(target <= 5 ms); last value heard %d\n",
                speed, static_cast<long long>(v.size()), mediaSamples, pastMs, v.isEmpty() ? -1 : int(v.last()));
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

    for (double speed : {0.5, 1.0, 2.0}) {
        const QString out = dir.filePath(QStringLiteral("out-%1.wav").arg(speed));
        stopPrecision(source, out, RateHz, speed);
    }

    printSpread("null audio output:", firstPositionMs(source, {{QStringLiteral("ao"), QStringLiteral("null")}}, rounds));
    printSpread("SDL output, disk driver:",
                firstPositionMs(source,
                                {{QStringLiteral("ao"), QStringLiteral("sdl")},
                                 {QStringLiteral("audio-fallback-to-null"), QStringLiteral("no")}},
                                rounds));
    return 0;
}

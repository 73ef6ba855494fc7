// Repeat precision: a stretch of a ramp (sample i has the value i) repeated 20 times through
// clip_set_loop, the output written by mpv's ao=pcm. Prints, for every boundary, how many samples
// the jump missed the stretch's end and start by (target 0) and the samples that belong to
// neither (gap, target 0).

#include "ramp_wav.h"
#include "core/media/wav_header.h"
#include "media/mpv/mpv_clip_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace lirra;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr int RateHz = 8000;
    constexpr int Samples = 4 * RateHz; // values stay below 32768
    constexpr int StartMs = 1000;
    constexpr int EndMs = 2000;
    constexpr int Rounds = 20;
    const QString source = dir.filePath(QStringLiteral("ramp.wav"));
    if (!bench::writeRampWav(source, RateHz, Samples))
        return 1;

    const QString out = dir.filePath(QStringLiteral("out.wav"));
    {
        QMap<QString, QString> options = bench::pcmCaptureOptions(out, RateHz);
        options.insert(QStringLiteral("ab-loop-count"), QString::number(Rounds));
        media::MpvClipPlayer player(options);
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QObject::connect(&player, &ClipPlayer::clip_opened, &loop, &QEventLoop::quit);
        player.clip_set_source(source);
        loop.exec();
        player.clip_set_loop(StartMs, EndMs);
        player.clip_set_position(StartMs);
        player.clip_play();
        QObject::disconnect(&player, &ClipPlayer::clip_opened, &loop, &QEventLoop::quit);
        QObject::connect(&player, &ClipPlayer::clip_state_changed, &loop, [&](int, int now) {
            if (now == ClipPlayer::Stopped)
                loop.quit();
        });
        loop.exec();
    }
    QFile result(out);
    if (!result.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = result.readAll().mid(44);
    const auto *v = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype n = bytes.size() / 2;
    const int a = StartMs * RateHz / 1000;
    const int b = EndMs * RateHz / 1000;
    int boundary = 0;
    long long gap = 0;
    int worstEnd = 0;
    int worstStart = 0;
    // Skip what was played before the first seek took effect.
    qsizetype first = 0;
    while (first < n && qAbs(v[first] - a) > 2)
        ++first;
    for (qsizetype i = first + 1; i < n; ++i) {
        if (v[i] == v[i - 1] + 1)
            continue;
        if (v[i] < v[i - 1]) {
            ++boundary;
            const int endError = v[i - 1] + 1 - b;
            const int startError = v[i] - a;
            worstEnd = qMax(worstEnd, qAbs(endError));
            worstStart = qMax(worstStart, qAbs(startError));
            std::printf("boundary %2d: end %+d samples, start %+d samples\n", boundary, endError, startError);
        } else {
            gap += 1;
        }
    }
    std::printf("%d boundaries of %d rounds; worst end error %d, worst start error %d samples (target 0); "
                "gap samples %lld (target 0)\n",
                boundary, Rounds, worstEnd, worstStart, gap);
    std::printf("naive seek-back on position events: not measured here (ao=pcm plays untimed); "
                "see the measured 40-100 ms overshoot and ~57 ms restart gap\n");
    return 0;
}

// Repeat precision: a stretch of a ramp (sample i has the value i) repeated 20 times, the played
// sound captured sample-exact. For every boundary it finds how many samples the jump missed the
// stretch's end and start by (target 0) and the samples of silence between the two (gap, target
// 0). Three runs:
//   ab-loop, untimed   clip_set_loop; mpv's ao=pcm writes the sound as fast as it is decoded
//   ab-loop, real time clip_set_loop; SDL's disk driver takes the sound at a sound card's pace
//   naive, real time   no loop; whenever clip_position_changed reports a position at or past the
//                      end, clip_set_position(start), as a player without a repeat range would
// The naive method needs real time: untimed, far more plays between two position events.
// Then the repeat at 0.5x, 1.0x and 2.0x (clip_set_speed; mpv's scaletempo2 keeps the pitch),
// ao=pcm: the stretched sound is no run of consecutive values, so the rounds are told apart by
// their jump back, and a round's length in sound samples x speed is the media it played: its
// error against the stretch is the loop boundary error on the media timeline (target 0 samples).

#include "media/ramp_capture.h"
#include "media/mpv/mpv_clip_player.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace lirra;

namespace {

constexpr int RateHz = 8000;
constexpr int Samples = 4 * RateHz; // values stay below 32768
constexpr int StartMs = 1000;
constexpr int EndMs = 2000;
constexpr int Rounds = 20;
constexpr int StartSample = StartMs * RateHz / 1000;
constexpr int EndSample = EndMs * RateHz / 1000;

enum class Method { AbLoop, Naive };

struct Boundary {
    int endError = 0;   // the last sample played + 1 - the stretch's end: > 0 played past it
    int startError = 0; // the first sample after the jump - the stretch's start
    int gap = 0;        // samples of silence between the two
};

// Plays the ramp with the given capture options and returns the captured samples (16-bit mono).
// For the naive method, seekPositionsMs gets the reported positions that made it seek back.
QVector<qint16> play(const QString &source, const QString &captured, const QMap<QString, QString> &captureOptions,
                     Method method, QVector<qint32> *seekPositionsMs = nullptr, double speed = 1.0)
{
    {
        QMap<QString, QString> options = captureOptions;
        if (method == Method::AbLoop)
            options.insert(QStringLiteral("ab-loop-count"), QString::number(Rounds));
        media::MpvClipPlayer player(options);
        player.clip_set_speed(speed);
        QEventLoop loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        auto opened = QObject::connect(&player, &ClipPlayer::clip_opened, &loop, &QEventLoop::quit);
        player.clip_set_source(source);
        loop.exec();
        QObject::disconnect(opened);
        int seeks = 0;
        if (method == Method::AbLoop) {
            player.clip_set_loop(StartMs, EndMs);
        } else {
            QObject::connect(&player, &ClipPlayer::clip_position_changed, &loop, [&](qint32 positionMs, qint32) {
                if (positionMs < EndMs)
                    return;
                if (seeks++ < Rounds) {
                    if (seekPositionsMs)
                        seekPositionsMs->append(positionMs);
                    player.clip_set_position(StartMs);
                }
                else
                    player.clip_stop();
            });
        }
        player.clip_set_position(StartMs);
        player.clip_play();
        QObject::connect(&player, &ClipPlayer::clip_state_changed, &loop, [&](int, int now) {
            if (now == ClipPlayer::Stopped)
                loop.quit();
        });
        loop.exec();
    } // the player is gone: its output is closed and complete
    return test::readCapturedSamples(captured);
}

struct Figures {
    int firstError = 0; // the first sample played after the opening clip_set_position - the start
    QVector<Boundary> boundaries;
};

// Splits the capture into runs of consecutive ramp values; each backward jump from one run to
// the next is a boundary. Zeros outside a run are silence. Samples before the first seek took
// effect are skipped.
Figures analyse(const QVector<qint16> &v)
{
    Figures figures;
    QVector<Boundary> &found = figures.boundaries;
    qsizetype i = 0;
    while (i < v.size() && qAbs(v[i] - StartSample) > 2)
        ++i;
    if (i < v.size())
        figures.firstError = v[i] - StartSample;
    int silence = 0;
    qint16 runEnd = -1; // the last value of the current run
    for (; i < v.size(); ++i) {
        if (runEnd >= 0 && v[i] == runEnd + 1) {
            runEnd = v[i];
            continue;
        }
        if (v[i] == 0) {
            ++silence;
            continue;
        }
        if (runEnd >= 0 && v[i] < runEnd)
            found.append({runEnd + 1 - EndSample, v[i] - StartSample, silence});
        silence = 0;
        runEnd = v[i];
    }
    return figures;
}

void report(const char *method, const Figures &figures)
{
    const QVector<Boundary> &found = figures.boundaries;
    auto row = [&](const char *what, auto member) {
        if (found.isEmpty())
            return;
        int low = INT_MAX, high = INT_MIN;
        double sum = 0;
        for (const Boundary &b : found) {
            low = std::min(low, b.*member);
            high = std::max(high, b.*member);
            sum += b.*member;
        }
        std::printf("  %-12s min %+6d  mean %+8.1f  max %+6d samples (max %+6.1f ms)  target 0\n", what, low,
                    sum / found.size(), high, high * 1000.0 / RateHz);
    };
    std::printf("%s: %lld boundaries of %d rounds; the opening seek landed %+d samples from the start\n",
                method, static_cast<long long>(found.size()), Rounds, figures.firstError);
    row("end error", &Boundary::endError);
    row("start error", &Boundary::startError);
    row("gap", &Boundary::gap);
    std::printf("  per boundary (end/start/gap):");
    for (const Boundary &b : found)
        std::printf(" %+d/%+d/%d", b.endError, b.startError, b.gap);
    std::printf("\n");
}

// The media each round of a stretched capture played (round length x speed) against the stretch,
// and what the sound holds on either side of each jump back.
void reportSpeed(double speed, const QVector<qint16> &v)
{
    constexpr int Stretch = EndSample - StartSample;
    QList<qsizetype> wraps;
    for (qsizetype i = 1; i < v.size(); ++i)
        if (v[i] < v[i - 1] - Stretch / 2)
            wraps.append(i);
    int low = INT_MAX, high = INT_MIN, endLow = INT_MAX, endHigh = INT_MIN, startLow = INT_MAX, startHigh = INT_MIN;
    for (qsizetype w = 0; w < wraps.size(); ++w) {
        endLow = std::min(endLow, v[wraps[w] - 1] + 1 - EndSample);
        endHigh = std::max(endHigh, v[wraps[w] - 1] + 1 - EndSample);
        startLow = std::min(startLow, v[wraps[w]] - StartSample);
        startHigh = std::max(startHigh, v[wraps[w]] - StartSample);
        if (w == 0)
            continue;
        const int error = int(std::lround((wraps[w] - wraps[w - 1]) * speed)) - Stretch;
        low = std::min(low, error);
        high = std::max(high, error);
    }
    if (wraps.size() < 2) {
        std::printf("%.1fx: only %lld jumps back found\n", speed, static_cast<long long>(wraps.size()));
        return;
    }
    std::printf("ab-loop at %.1fx, untimed (ao=pcm): %lld rounds measured, loop boundary error (media timeline) "
                "min %+d max %+d samples (target 0); sound heard at the jump: stretch end %+d..%+d, stretch start "
                "%+d..%+d samples (the time-stretching filter's window)\n",
                speed, static_cast<long long>(wraps.size() - 1), low, high, endLow, endHigh, startLow, startHigh);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("ramp.wav"));
    if (!test::writeRampWav(source, RateHz, Samples))
        return 1;

    const QString untimed = dir.filePath(QStringLiteral("untimed.wav"));
    report("ab-loop, untimed (ao=pcm)",
           analyse(play(source, untimed, test::pcmCaptureOptions(untimed, RateHz), Method::AbLoop)));
    std::fflush(stdout);

    const QString looped = dir.filePath(QStringLiteral("looped.raw"));
    report("ab-loop, real time (SDL disk)",
           analyse(play(source, looped, test::realTimeCaptureOptions(looped, RateHz), Method::AbLoop)));
    std::fflush(stdout);

    const QString naive = dir.filePath(QStringLiteral("naive.raw"));
    QVector<qint32> seekPositionsMs;
    report("naive seek-back on position events, real time (SDL disk)",
           analyse(play(source, naive, test::realTimeCaptureOptions(naive, RateHz), Method::Naive, &seekPositionsMs)));
    // How late the events told of the end; the rest of the end error is the output's latency.
    if (!seekPositionsMs.isEmpty())
        std::printf("  the seeks were asked at reported positions %d..%d ms (end %d ms)\n",
                    *std::min_element(seekPositionsMs.begin(), seekPositionsMs.end()),
                    *std::max_element(seekPositionsMs.begin(), seekPositionsMs.end()), EndMs);
    std::fflush(stdout);

    for (double speed : {0.5, 1.0, 2.0}) {
        const QString stretched = dir.filePath(QStringLiteral("speed-%1.wav").arg(speed));
        reportSpeed(speed, play(source, stretched, test::pcmCaptureOptions(stretched, RateHz), Method::AbLoop,
                                nullptr, speed));
        std::fflush(stdout);
    }
    return 0;
}

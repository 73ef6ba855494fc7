// Video on the user-interface thread: a 640×480, 25 pictures/s clip played on the video surface
// while a 1 ms timer measures how long the thread is kept from its other work. Prints the
// pictures drawn of the clip's pictures (target: every one, 25 a second) and the longest stall
// (target <= 50 ms).
// Needs an X display with OpenGL: `xvfb-run -a build/release/bin/video_surface_bench`.

#include "media/media_fixture.h"
#include "media/mpv/mpv_clip_player.h"
#include "media/mpv/mpv_video_surface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace lirra;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("clip.avi"));
    test::ToneSpec clip;
    clip.durationMs = 6000;
    clip.withVideo = true;
    clip.videoWidth = 640;
    clip.videoHeight = 480;
    if (!test::writeTone(source, clip)) {
        std::fprintf(stderr, "could not make the clip\n");
        return 1;
    }

    media::MpvClipPlayer player({{QStringLiteral("ao"), QStringLiteral("null")}});
    media::MpvVideoSurface surface(player.session());
    surface.resize(640, 480);
    surface.show();

    QEventLoop loop;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QObject::connect(&player, &ClipPlayer::clip_opened, &loop, &QEventLoop::quit);
    player.clip_set_source(source);
    loop.exec();

    int pictures = 0;
    QObject::connect(&surface, &media::MpvVideoSurface::frameDrawn, [&] { ++pictures; });
    qint64 longestStallMs = 0;
    QElapsedTimer playing;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QList<QPair<qint64, qint64>> stalls; // (at ms, length ms) of every stall over 20 ms
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 stallMs = sinceTick.restart();
        longestStallMs = std::max(longestStallMs, stallMs);
        if (stallMs > 20)
            stalls.append({playing.elapsed(), stallMs});
    });
    QObject::connect(&player, &ClipPlayer::clip_state_changed, &loop, [&](int, int now) {
        if (now == ClipPlayer::Stopped)
            loop.quit();
    });
    playing.start();
    sinceTick.start();
    ticker.start();
    player.clip_play();
    loop.exec();
    ticker.stop();
    const double seconds = playing.elapsed() / 1000.0;

    const int clipPictures = clip.durationMs * 25 / 1000;
    std::printf("surface %s; %d of the clip's %d pictures drawn (target: all), %.1f per second of the "
                "clip (target 25); playback took %.2f s\n",
                surface.isAttached() ? "attached" : qPrintable(surface.lastError()), pictures, clipPictures,
                pictures * 1000.0 / clip.durationMs, seconds);
    std::printf("longest stall of the user-interface thread: %lld ms (target <= 50 ms)\n",
                static_cast<long long>(longestStallMs));
    std::printf("stalls over 20 ms (at ms: length ms):");
    for (const auto &stall : stalls)
        std::printf(" %lld: %lld", static_cast<long long>(stall.first), static_cast<long long>(stall.second));
    std::printf("\n");
    return 0;
}

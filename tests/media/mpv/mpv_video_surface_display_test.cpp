// The video surface on a real X display with OpenGL (a virtual one under xvfb-run).

#include "media/media_fixture.h"
#include "media/mpv/mpv_clip_player.h"
#include "media/mpv/mpv_video_surface.h"
#include "support/temp_env.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace lirra;
using media::MpvClipPlayer;
using media::MpvVideoSurface;

namespace {

QMap<QString, QString> nullAudio()
{
    return {{QStringLiteral("ao"), QStringLiteral("null")}};
}

// The test picture's brightness grows with x + y (see the media fixture), so a picture drawn the
// right way up is dark at the top left and bright further down and to the right.
int brightness(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

bool showsFirstPicture(MpvVideoSurface &surface)
{
    const QImage image = surface.grabFramebuffer();
    return !image.isNull() && brightness(image, 120, 120) - brightness(image, 20, 20) > 120;
}

} // namespace

class MpvVideoSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawsThePictureTheRightWayUp();
    void soundGoesOnWithoutTheSurface();
    void outlivesItsPlayer();
    void aSecondSurfaceStaysBlack();

private:
    // A paused player on the video clip, with a surface of the picture's size shown.
    void openOnSurface(MpvClipPlayer &player, MpvVideoSurface &surface);
    test::TempEnv m_env;
    QString m_video;
};

void MpvVideoSurfaceTest::initTestCase()
{
    QVERIFY(m_env.dir.isValid());
    m_video = m_env.file(QStringLiteral("picture.avi"));
    test::ToneSpec tone;
    tone.durationMs = 1500;
    tone.withVideo = true;
    QVERIFY(test::writeTone(m_video, tone));
}

void MpvVideoSurfaceTest::openOnSurface(MpvClipPlayer &player, MpvVideoSurface &surface)
{
    surface.resize(176, 144);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QTRY_VERIFY_WITH_TIMEOUT(surface.isAttached(), 5000);
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(m_video);
    QVERIFY(opened.wait(10000));
}

void MpvVideoSurfaceTest::drawsThePictureTheRightWayUp()
{
    MpvClipPlayer player(nullAudio());
    MpvVideoSurface surface(player.session());
    openOnSurface(player, surface);
    QCOMPARE(player.clip_get_size(), QSize(176, 144));
    // Paused on the first picture: it is drawn as soon as it is decoded.
    QTRY_VERIFY_WITH_TIMEOUT(showsFirstPicture(surface), 10000);
    QVERIFY(surface.lastError().isEmpty());

    // Playing: new pictures keep arriving.
    QSignalSpy drawn(&surface, &MpvVideoSurface::frameDrawn);
    player.clip_play();
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 5, 10000);
}

void MpvVideoSurfaceTest::soundGoesOnWithoutTheSurface()
{
    MpvClipPlayer player(nullAudio());
    QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
    {
        MpvVideoSurface surface(player.session());
        openOnSurface(player, surface);
        player.clip_play();
        QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 10000);
    }
    // The surface is gone mid-play: the clip plays on to its end without a video output.
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 200, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Stopped), 10000);
    QVERIFY(player.lastError().isEmpty());

    // And the next clip opens and plays without one.
    player.clip_set_source(m_video);
    player.clip_play();
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 200, 10000);
}

void MpvVideoSurfaceTest::outlivesItsPlayer()
{
    auto player = std::make_unique<MpvClipPlayer>(nullAudio());
    MpvVideoSurface surface(player->session());
    openOnSurface(*player, surface);
    player->clip_play();
    QTRY_VERIFY_WITH_TIMEOUT(showsFirstPicture(surface) || player->clip_get_position() > 100, 10000);
    player.reset();
    QVERIFY(!surface.isAttached());
    // Drawing without a player paints black and touches nothing of the dead one.
    QVERIFY(!surface.grabFramebuffer().isNull());
}

void MpvVideoSurfaceTest::aSecondSurfaceStaysBlack()
{
    MpvClipPlayer player(nullAudio());
    MpvVideoSurface first(player.session());
    openOnSurface(player, first);
    MpvVideoSurface second(player.session());
    second.resize(176, 144);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QTRY_VERIFY_WITH_TIMEOUT(!second.lastError().isEmpty(), 5000);
    QVERIFY(!second.isAttached());
    QVERIFY(first.isAttached());
    QTRY_VERIFY_WITH_TIMEOUT(showsFirstPicture(first), 10000);
}

QTEST_MAIN(MpvVideoSurfaceTest)
#include "mpv_video_surface_display_test.moc"

/*
 * Checks the video window's rectangle and the player size, both in twips, that the code derives
 * for a clip on a screen. The test rows expect a window that is 15 twips per clip pixel plus 120
 * wide, and 15 per pixel plus 400 plus a fifth of that pixel product high. The window sits 500
 * twips in from the right edge and 1200 up from the bottom. Clips under two pixels in either
 * direction get no window.
 */
#include "core/repeater/video_window_geometry.h"

#include <QTest>

using namespace lirra;

class VideoWindowGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void windowRect_data()
    {
        QTest::addColumn<QSize>("clip");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 1600 × 1000 pixels: 24000 × 15000 twips.
        const QSize screen(24000, 15000);
        // 320 × 15 = 4800, plus 120, gives 4920 wide; 240 × 15 = 3600, plus 400 and a fifth (720),
        // gives 4720 high; left is then 24000 − 4920 − 500.
        QTest::newRow("320 × 240") << QSize(320, 240) << screen << true << 24000 - 4920 - 500 << 15000 - 4720 - 1200
                                   << 4920 << 4720;
        // A fifth of 15 × 241 = 3615 twips is 723 twips.
        QTest::newRow("odd height") << QSize(2, 241) << screen << true << 24000 - 150 - 500 << 15000 - 4738 - 1200
                                    << 150 << 3615 + 400 + 723;
        // The window is not kept on the screen: left comes out as 12000 − 28920 − 500 = −17420 and
        // top as 9000 − 19840 − 1200.
        QTest::newRow("larger than the screen")
            << QSize(1920, 1080) << QSize(12000, 9000) << true << 12000 - 28920 - 500 << 9000 - 19840 - 1200 << 28920
            << 19840;
        QTest::newRow("sound only") << QSize(0, 0) << screen << false << 0 << 0 << 0 << 0;
        // The four numbers in rows without a window are never compared, because windowRect returns
        // before reading them.
        QTest::newRow("one pixel wide") << QSize(1, 240) << screen << false << 0 << 0 << 0 << 0;
        QTest::newRow("one pixel high") << QSize(320, 1) << screen << false << 0 << 0 << 0 << 0;
    }
    void windowRect()
    {
        QFETCH(QSize, clip);
        QFETCH(QSize, screen);
        QFETCH(bool, shown);
        const std::optional<TwipsRect> r = videoWindowRect(clip, screen);
        QCOMPARE(r.has_value(), shown);
        if (!r)
            return;
        QTEST(r->left, "left");
        QTEST(r->top, "top");
        QTEST(r->width, "width");
        QTEST(r->height, "height");
    }

    void playerSize()
    {
        // The player is 120 twips narrower and 420 lower than its window; 100 − 120 and 400 − 420
        // are both negative, and the expected result is then 0 × 0.
        QCOMPARE(videoPlayerSizeTwips(QSize(4920, 4720)), QSize(4800, 4300));
        QCOMPARE(videoPlayerSizeTwips(QSize(100, 400)), QSize(0, 0));
    }
};

QTEST_GUILESS_MAIN(VideoWindowGeometryTest)
#include "video_window_geometry_test.moc"

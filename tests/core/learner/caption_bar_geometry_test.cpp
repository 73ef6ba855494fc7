/*
 * Checks the caption bar layout, which is kept in twips and turned into pixels by toPixels at
 * TwipsPerPixel twips per pixel; the rows work out at 15. The bar opens centred across the screen
 * with its top one pixel above it, and its height depends on whether the Chinese line is shown.
 * The children's twip rectangles are compared with fixed pixel rectangles, and the focus holder is
 * checked to lie below the bar.
 */
#include "core/learner/caption_bar_geometry.h"

#include <QtTest>

using namespace lirra;
using namespace lirra::caption_bar;

class CaptionBarGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void opensCentredJustAboveTheTop_data()
    {
        QTest::addColumn<int>("screenWidthPixels");
        QTest::addColumn<bool>("chineseShown");
        QTest::addColumn<QRect>("barPixels");

        // 800 px is 12000 twips, and (12000 − 10800) / 2 = 600 twips = 40 px. The 10800-twip width
        // is 720 px.
        QTest::newRow("800 px, two lines") << 800 << true << QRect(40, -1, 720, 44);
        QTest::newRow("800 px, English only") << 800 << false << QRect(40, -1, 720, 24);
        QTest::newRow("1600 px") << 1600 << true << QRect(440, -1, 720, 44);
        // 1367 px = 20505 twips: (20505 - 10800) / 2 = 4852 twips = 323.47 px.
        QTest::newRow("odd width rounds once") << 1367 << true << QRect(323, -1, 720, 44);
        // A bar wider than the screen gets a negative left: 640 px is 9600 twips, and (9600 −
        // 10800) / 2 = −600 twips = −40 px.
        QTest::newRow("screen narrower than the bar") << 640 << false << QRect(-40, -1, 720, 24);
    }
    void opensCentredJustAboveTheTop()
    {
        QFETCH(int, screenWidthPixels);
        QFETCH(bool, chineseShown);
        QFETCH(QRect, barPixels);
        // The screen width goes in as twips, so the left edge is rounded only once, in toPixels.
        const QPoint topLeft = openingTopLeftTwips(screenWidthPixels * TwipsPerPixel);
        const QRect twips(topLeft, QSize(WidthTwips, heightTwips(chineseShown)));
        QCOMPARE(toPixels(twips), barPixels);
    }

    void childrenInPixels_data()
    {
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("Image1") << backgroundTwips(0) << QRect(0, 0, 720, 24);
        QTest::newRow("Image2") << backgroundTwips(1) << QRect(0, 20, 720, 24);
        QTest::newRow("Label1") << upperLineTwips() << QRect(24, 6, 679, 16);
        QTest::newRow("Label2") << lowerLineTwips() << QRect(24, 26, 679, 16);
        QTest::newRow("Label3") << squareTwips() << QRect(4, 24, 20, 17);
        // 10480 twips is 698.67 px: the right edge rounds from 10720 twips, so the width stays 16.
        QTest::newRow("Command1") << backButtonTwips() << QRect(699, 5, 16, 14);
    }
    void childrenInPixels()
    {
        QFETCH(QRect, twips);
        QFETCH(QRect, pixels);
        QCOMPARE(toPixels(twips), pixels);
    }

    void focusHolderIsBelowTheVisibleBar()
    {
        // Being at or below the two-line height keeps the focus holder outside the bar even when
        // both lines show.
        QVERIFY(focusHolderTwips().top() >= TwoLinesHeightTwips);
    }
};

QTEST_GUILESS_MAIN(CaptionBarGeometryTest)
#include "caption_bar_geometry_test.moc"

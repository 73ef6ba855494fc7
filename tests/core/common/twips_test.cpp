#include "core/common/twips.h"

#include <QtTest>

using namespace lirra;

class TwipsTest : public QObject {
    Q_OBJECT
private slots:
    void pixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("rounded down") << 22 << 1;
        QTest::newRow("rounded up") << 23 << 2;
        QTest::newRow("screen") << 24000 << 1600;
        QTest::newRow("negative") << -30 << -2;
        QTest::newRow("negative, rounded") << -23 << -2;
    }
    void pixels()
    {
        QFETCH(int, twips);
        QTEST(toPixels(twips), "pixels");
    }

    void rectangles_data()
    {
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("whole pixels") << QRect(75, 705, 7335, 630) << QRect(5, 47, 489, 42);
        // Edges at 10480 and 10720 twips (698.67 and 714.67 px) round to 699 and 715.
        QTest::newRow("edges round") << QRect(10480, 0, 240, 15) << QRect(699, 0, 16, 1);
        // 8 + 8 twips: each edge rounds on its own (1 and 1), so the width is 0, not round(8 / 15) = 1,
        // and the rectangle beside it starts where this one ends.
        QTest::newRow("the width is the difference of the edges") << QRect(8, 0, 8, 8) << QRect(1, 0, 0, 1);
    }
    void rectangles()
    {
        QFETCH(QRect, twips);
        QTEST(toPixels(twips), "pixels");
    }

    void backAndForth()
    {
        for (int px : {0, 1, 2, 799, 1600})
            QCOMPARE(toPixels(toTwips(px)), px);
        QCOMPARE(toPixels(QPoint(-15, 30)), QPoint(-1, 2));
    }
};

QTEST_GUILESS_MAIN(TwipsTest)
#include "twips_test.moc"

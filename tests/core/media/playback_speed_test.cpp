/*
 * Tests the helpers that hold playback speed as whole tenths of normal speed, within 5 to 20. It
 * covers one-tenth steps that stop at the ends, turning a factor into tenths, and the round trip
 * through the stored setting text and the shown caption.
 */
#include "core/media/playback_speed.h"

#include <QtTest>

using namespace lirra;

class PlaybackSpeedTest : public QObject {
    Q_OBJECT
private slots:
    void stepsStayInTheRange();
    void storedAndShown_data();
    void storedAndShown();
};

void PlaybackSpeedTest::stepsStayInTheRange()
{
    QCOMPARE(slowerSpeedTenths(10), 9);
    QCOMPARE(slowerSpeedTenths(5), 5);
    QCOMPARE(fasterSpeedTenths(19), 20);
    QCOMPARE(fasterSpeedTenths(20), 20);
    QCOMPARE(fasterSpeedTenths(1), 6); // from outside the range: first into it
    // 0.74 becomes 7; factors below or above the range are clamped to 5 or 20, and NaN falls back
    // to normal speed, 10.
    QCOMPARE(speedTenthsOf(0.74), 7);
    QCOMPARE(speedTenthsOf(0.3), 5);
    QCOMPARE(speedTenthsOf(2.5), 20);
    QCOMPARE(speedTenthsOf(std::nan("")), 10);
}

void PlaybackSpeedTest::storedAndShown_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("caption");
    QTest::newRow("slow") << "0.7" << 7 << "0.7×";
    QTest::newRow("normal") << "1.0" << 10 << "1.0×";
    QTest::newRow("fastest") << "2.0" << 20 << "2.0×";
    QTest::newRow("too fast") << "3" << 20 << "2.0×";
    // Only a dot counts as the decimal point, so "0,7", like empty or other text, falls back to
    // 10.
    QTest::newRow("comma is no decimal point") << "0,7" << 10 << "1.0×";
    QTest::newRow("empty") << "" << 10 << "1.0×";
    QTest::newRow("text") << "fast" << 10 << "1.0×";
}

void PlaybackSpeedTest::storedAndShown()
{
    QFETCH(QString, setting);
    QFETCH(int, tenths);
    QFETCH(QString, caption);
    QCOMPARE(speedTenthsFromSetting(setting), tenths);
    QCOMPARE(speedCaption(tenths), caption);
    // Writing the setting for a speed and reading it back must give the same tenths.
    QCOMPARE(speedTenthsFromSetting(speedSetting(tenths)), tenths);
}

QTEST_GUILESS_MAIN(PlaybackSpeedTest)
#include "playback_speed_test.moc"

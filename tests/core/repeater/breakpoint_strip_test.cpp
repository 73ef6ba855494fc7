/*
 * Tests the arithmetic behind the breakpoint strip and the sentence loop. It covers where a mark
 * at a given tenth sits in twips, which tenth a position or a dragged marker stands for, and how
 * far a drag may go. It also covers which samples become waveform lines, which span a selected
 * sentence loops over and when playback jumps back. Each data row pairs an input with its expected
 * optional result, empty where the function gives no answer.
 */
#include "core/repeater/breakpoint_strip.h"
#include "core/repeater/sentence_loop.h"
#include "core/repeater/waveform_lines.h"

#include <QTest>

using namespace lirra;

// Needed so the optional results can be table columns and QTEST values.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<LoopRange>)

// A strip of 15 150 twips lays a clip over 15 000 twips from x = 45.
constexpr int W = 15150;

class BreakpointStripTest : public QObject {
    Q_OBJECT
private slots:
    void markerPosition_data()
    {
        QTest::addColumn<qint64>("tenths");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<int>("width");
        QTest::addColumn<std::optional<double>>("left");
        // left = 45 + 15000 * tenths / (lengthMs / 100); 300 of 600 tenths gives 45 + 7500 = 7545.
        QTest::newRow("start") << qint64(0) << qint64(60000) << W << std::optional<double>(45);
        QTest::newRow("middle") << qint64(300) << qint64(60000) << W << std::optional<double>(7545);
        QTest::newRow("end") << qint64(600) << qint64(60000) << W << std::optional<double>(15045);
        // The length in tenths is not whole: 600.5 tenths span the strip.
        QTest::newRow("odd length") << qint64(600) << qint64(60050) << W
                                    << std::optional<double>(45 + 15000.0 * 600 / 600.5);
        // Lengths of 0 or under 100 ms give no position.
        QTest::newRow("no length") << qint64(10) << qint64(0) << W << std::optional<double>();
        QTest::newRow("under a tenth") << qint64(0) << qint64(99) << W << std::optional<double>();
        QTest::newRow("no width") << qint64(10) << qint64(60000) << 150 << std::optional<double>();
    }
    void markerPosition()
    {
        QFETCH(qint64, tenths);
        QFETCH(qint64, lengthMs);
        QFETCH(int, width);
        QTEST(markerLeftTwips(tenths, lengthMs, width), "left");
    }

    void timeAtPosition_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<std::optional<qint64>>("tenths");
        // The inverse of markerPosition, rounded to a whole tenth: (x - 45) * (lengthMs / 100) /
        // 15000, with 600 tenths giving 0.04 a twip.
        QTest::newRow("left edge") << 45.0 << qint64(60000) << std::optional<qint64>(0);
        QTest::newRow("middle") << 7545.0 << qint64(60000) << std::optional<qint64>(300);
        // Positions outside the clip are not clamped: x = 0 gives -45 * 0.04 = -1.8, so -2, and x
        // = 15150 gives 15105 * 0.04 = 604.2, so 604.
        QTest::newRow("left margin") << 0.0 << qint64(60000) << std::optional<qint64>(-2);
        QTest::newRow("past the end") << 15150.0 << qint64(60000) << std::optional<qint64>(604);
        // 600.5 * 7500 / 15000 = 300.25; and a half goes to the even neighbour.
        QTest::newRow("odd length") << 7545.0 << qint64(60050) << std::optional<qint64>(300);
        QTest::newRow("half to even") << 70.0 << qint64(60000) << std::optional<qint64>(1);
        QTest::newRow("no length") << 7545.0 << qint64(0) << std::optional<qint64>();
    }
    void timeAtPosition()
    {
        QFETCH(double, x);
        QFETCH(qint64, lengthMs);
        QTEST(tenthsAtTwips(x, lengthMs, W), "tenths");
    }

    void closeToTheEnd()
    {
        // W * t / (L / 100) > W - 15: the last 15 / W of the clip.
        QVERIFY(!tooCloseToStripEnd(599, 60000, W));
        // With 600 of 600 tenths the marker would be at 15150, past W - 15 = 15135, while 599
        // gives 15124.75, which is not.
        QVERIFY(tooCloseToStripEnd(600, 60000, W));
        // No length at all counts as too close.
        QVERIFY(tooCloseToStripEnd(0, 0, W));
    }

    void drag_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("isLast");
        QTest::addColumn<double>("offset");
        QTest::addColumn<std::optional<qint64>>("left");
        // Marker 3 at 3000 between marker 2 at 2000 and marker 4 at 4000.
        QTest::newRow("first never moves") << 1 << false << 500.0 << std::optional<qint64>();
        // Offsets of 59 and -59.5 twips from marker 3 both count as no move.
        QTest::newRow("small move ignored") << 3 << false << 59.0 << std::optional<qint64>();
        QTest::newRow("small move left ignored") << 3 << false << -59.5 << std::optional<qint64>();
        // 3000 + 300.4 gives 3300 once rounded.
        QTest::newRow("free") << 3 << false << 300.4 << std::optional<qint64>(3300);
        // The marker stops 60 twips short of the next (4000 - 60 = 3940) but 120 past the previous
        // (2000 + 120 = 2120).
        QTest::newRow("stops before the next") << 3 << false << 5000.0 << std::optional<qint64>(3940);
        QTest::newRow("stops after the previous") << 3 << false << -5000.0 << std::optional<qint64>(2120);
        // For the last marker the limit is the strip width less 30, not the next marker.
        QTest::newRow("last stops at W - 30") << 3 << true << 20000.0 << std::optional<qint64>(W - 30);
    }
    void drag()
    {
        QFETCH(int, number);
        QFETCH(bool, isLast);
        QFETCH(double, offset);
        const MarkerDrag d{number, isLast, 3000, 2000, 4000};
        QTEST(draggedMarkerLeftTwips(d, offset, W), "left");
    }

    void dragTime()
    {
        // A drag takes the length in whole tenths (600 of 600.5), unlike the layout.
        QCOMPARE(draggedMarkerTenths(15045, 60050, W), std::optional<qint64>(600));
        QCOMPARE(tenthsAtTwips(15045, 60050, W), std::optional<qint64>(600)); // 600.5 to even
        // 60099 ms is still 600 whole tenths, so the middle, 7545, gives 300.
        QCOMPARE(draggedMarkerTenths(7545, 60099, W), std::optional<qint64>(300));
        QCOMPARE(draggedMarkerTenths(7545, 0, W), std::optional<qint64>());
    }

    void waveform()
    {
        QList<qint64> read;
        const QList<qint16> samples{1000, -500, 0, 32767, -32768, 250, 7, 8, 9, 10};
        const SampleAt at = [&](qint64 i) {
            read.append(i);
            return samples.at(i);
        };
        // step = round(2 * 10 / 4) = 5: samples 0 and 5 only.
        const QList<WaveformLine> lines = waveformLines(samples.size(), at, 4);
        QCOMPARE(read, (QList<qint64>{0, 5}));
        QCOMPARE(lines.size(), 2);
        // Sample 1000 spans 10 twips either side of 300; sample 250 at index 5 spans 2.5 twips,
        // 297.5 to 302.5.
        QCOMPARE(lines.at(0), (WaveformLine{60, 290, 310}));
        QCOMPARE(lines.at(1), (WaveformLine{0.5 * (4 - 90) + 60, 297.5, 302.5}));

        // A short sound: step 0 becomes 1, every sample is drawn.
        read.clear();
        // round(2 * 3 / 24000) is 0, which becomes 1.
        const QList<WaveformLine> all = waveformLines(3, at, 24000);
        QCOMPARE(read, (QList<qint64>{0, 1, 2}));
        // Sample -500 gives a top of 300 + 5 = 305: the sign is kept, not made positive.
        QCOMPARE(all.at(1).topTwips, 305.0);

        // No samples, no lines.
        QVERIFY(waveformLines(0, at, 24000).isEmpty());
        // About W / 2 lines whatever the length.
        const SampleAt zero = [](qint64) { return qint16(0); };
        // step = round(2 * 1000000 / 20000) = 100, and 1000000 / 100 = 10000 lines.
        QCOMPARE(waveformLines(1'000'000, zero, 20000).size(), 10000);
    }

    void loopRange_data()
    {
        QTest::addColumn<QList<qint64>>("starts");
        QTest::addColumn<qsizetype>("selected");
        QTest::addColumn<qint32>("lengthMs");
        QTest::addColumn<std::optional<LoopRange>>("range");
        const QList<qint64> marks{0, 2500, 6000};
        // Starts are in ms; -1 selects the whole lesson, which has no sentence loop.
        QTest::newRow("lesson") << marks << qsizetype(-1) << 10000 << std::optional<LoopRange>();
        QTest::newRow("first") << marks << qsizetype(0) << 10000 << std::optional<LoopRange>({0, 2500});
        QTest::newRow("middle") << marks << qsizetype(1) << 10000 << std::optional<LoopRange>({2500, 6000});
        // The last sentence ends 100 ms before the length, 9900 of 10000, but with a length of
        // 6050 it ends at 6050, not 5950.
        QTest::newRow("last") << marks << qsizetype(2) << 10000 << std::optional<LoopRange>({6000, 9900});
        QTest::newRow("last, no length") << marks << qsizetype(2) << 0 << std::optional<LoopRange>();
        // With no length only the last sentence loses its end; the others still end at the next
        // start.
        QTest::newRow("middle, no length") << marks << qsizetype(1) << 0 << std::optional<LoopRange>({2500, 6000});
        QTest::newRow("last near the end") << marks << qsizetype(2) << 6050 << std::optional<LoopRange>({6000, 6050});
        // A zero-length span or a negative start gives no loop.
        QTest::newRow("same time as next") << QList<qint64>{0, 0} << qsizetype(0) << 10000 << std::optional<LoopRange>();
        QTest::newRow("bad caption") << QList<qint64>{-1, 500} << qsizetype(0) << 10000 << std::optional<LoopRange>();
    }
    void loopRange()
    {
        QFETCH(QList<qint64>, starts);
        QFETCH(qsizetype, selected);
        QFETCH(qint32, lengthMs);
        QTEST(sentenceLoopRange(starts, selected, lengthMs), "range");
    }

    void loopSeek()
    {
        const LoopRange range{2500, 6000};
        // With false, 6000 itself is still inside the loop and only 6001 jumps back to 2500; with
        // true, 6000 already jumps back and 5999 does not.
        QCOMPARE(sentenceLoopSeek(range, false, 6000), std::optional<qint32>());
        QCOMPARE(sentenceLoopSeek(range, false, 6001), std::optional<qint32>(2500));
        QCOMPARE(sentenceLoopSeek(range, true, 5999), std::optional<qint32>());
        QCOMPARE(sentenceLoopSeek(range, true, 6000), std::optional<qint32>(2500));
    }
};

QTEST_GUILESS_MAIN(BreakpointStripTest)
#include "breakpoint_strip_test.moc"

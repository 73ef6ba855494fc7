/*
 * Tests two helpers that work on time marks kept in tenths of a second. snappedMarkTenths moves a
 * requested mark back to the end of a nearby silence gap, given in milliseconds, while keeping
 * clear of the neighbouring marks by a minimum distance. autoCutMarkTenths turns each speech start
 * in a SilenceReport into a mark.
 */
#include "core/repeater/silence_marks.h"

#include <QtTest>

using namespace lirra;

class SilenceMarksTest : public QObject {
    Q_OBJECT
private slots:
    void snapsLateBreakpoints_data();
    void snapsLateBreakpoints();
    void cutsAtEveryPause();
};

void SilenceMarksTest::snapsLateBreakpoints_data()
{
    QTest::addColumn<qint64>("tenths");
    QTest::addColumn<QList<qint64>>("marks");
    QTest::addColumn<qint64>("minDistance");
    QTest::addColumn<qint64>("expected");

    // Pauses 1.0–2.0 s and 5.0–5.35 s; speech follows each.
    const QList<qint64> marks{0, 30};
    // 15 tenths is 1500 ms, inside the 1000–2000 ms gap, so the mark moves to 100 ms before the
    // gap ends: 1900 ms, or 19 tenths.
    QTest::newRow("inside a pause") << qint64(15) << marks << qint64(0) << qint64(19);
    QTest::newRow("late, within 400 ms") << qint64(22) << marks << qint64(0) << qint64(19);
    QTest::newRow("at the window's end") << qint64(24) << QList<qint64>{0} << qint64(0) << qint64(19);
    // 2500 ms is 500 ms past the gap's end, beyond the 400 ms window, so the request stands.
    QTest::newRow("too late") << qint64(25) << marks << qint64(0) << qint64(25);
    QTest::newRow("speech, no pause near") << qint64(8) << marks << qint64(0) << qint64(8);
    // 5350 - 100 = 5250 ms: a half, to the even tenth.
    QTest::newRow("half tenth to even") << qint64(55) << QList<qint64>{0} << qint64(0) << qint64(52);
    // The snapped 19 would lie within 4 tenths of the mark at 17, so it is raised to 17 + 4 = 21.
    QTest::newRow("not before previous + distance") << qint64(24) << QList<qint64>{0, 17} << qint64(4) << qint64(21);
    QTest::newRow("never onto the previous mark") << qint64(24) << QList<qint64>{0, 19} << qint64(0) << qint64(20);
    // Snapping to 19 would jump past the mark at 18, so the request is kept as given.
    QTest::newRow("would pass the next mark") << qint64(15) << QList<qint64>{0, 18} << qint64(0) << qint64(15);
    QTest::newRow("too near the next mark") << qint64(15) << QList<qint64>{0, 21} << qint64(3) << qint64(15);
    // A request that already sits on a mark is left as it is.
    QTest::newRow("on an existing mark") << qint64(20) << QList<qint64>{0, 20} << qint64(0) << qint64(20);
}

void SilenceMarksTest::snapsLateBreakpoints()
{
    QFETCH(qint64, tenths);
    QFETCH(QList<qint64>, marks);
    QFETCH(qint64, minDistance);
    QFETCH(qint64, expected);
    const QList<SilenceGap> gaps{{1000, 2000}, {5000, 5350}};
    QCOMPARE(snappedMarkTenths(tenths, gaps, marks, minDistance), expected);
}

void SilenceMarksTest::cutsAtEveryPause()
{
    SilenceReport report;
    report.speechStartsMs = {400, 2200, 2790, 2840};
    // Each start loses 100 ms and is rounded to tenths: 400 gives 3, 2200 gives 21, 2790 gives
    // 26.9 and so 27, and 2840 gives 27.4, also 27, which is listed once. 0 leads every list here,
    // also for an empty report.
    QCOMPARE(autoCutMarkTenths(report), (QList<qint64>{0, 3, 21, 27}));
    report.speechStartsMs = {0, 1260};
    QCOMPARE(autoCutMarkTenths(report), (QList<qint64>{0, 12}));
    report.speechStartsMs = {};
    QCOMPARE(autoCutMarkTenths(report), (QList<qint64>{0}));
}

QTEST_GUILESS_MAIN(SilenceMarksTest)
#include "silence_marks_test.moc"

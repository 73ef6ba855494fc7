#include "core/practice/hard_queue.h"

#include <QtTest>

using namespace lirra;

namespace {
const QDate Day0(2026, 3, 1);
SentenceKey key(int n) { return {QStringLiteral("第1课.mp3"), QString::number(n * 20), QString::number(n * 20 + 20), QStringLiteral("s%1").arg(n)}; }
} // namespace

class HardQueueTest : public QObject {
    Q_OBJECT
private slots:
    void aSentenceHeardOnEachDueDayComesBackOnThePlanDaysThenIsMastered()
    {
        HardQueue queue;
        QVERIFY(queue.mark(key(1), Day0));
        QList<int> dueDays;
        for (int day = 0; day <= 60; ++day) {
            const QDate today = Day0.addDays(day);
            if (queue.dueOn(today).contains(key(1))) {
                dueDays << day;
                QVERIFY(queue.heard(key(1), today, false));
                QVERIFY(queue.dueOn(today).isEmpty()); // never twice in a day
            }
        }
        QCOMPARE(dueDays, (QList<int>{0, 1, 2, 4, 7, 12, 20, 33}));
        QVERIFY(queue.find(key(1))->mastered);
        QVERIFY(queue.isMarked(key(1))); // it stays listed
        QVERIFY(!HardQueue::nextReviewDay(*queue.find(key(1))).isValid());
    }

    void reviewDays_data()
    {
        QTest::addColumn<QList<int>>("heardOn");   // days heard (when due), from the day marked
        QTest::addColumn<QList<int>>("failedOn");  // days failed instead
        QTest::addColumn<int>("nextDue");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("mastered");
        QTest::newRow("marked, not yet heard") << QList<int>{} << QList<int>{} << 0 << 0 << false;
        QTest::newRow("heard the first day") << QList<int>{0} << QList<int>{} << 1 << 1 << false;
        // Heard late (day 10 instead of 4): the gap to the next step (3 days) counts from then.
        QTest::newRow("late review keeps the gap") << QList<int>{0, 1, 2, 10} << QList<int>{} << 13 << 4 << false;
        QTest::newRow("failed at step 3 starts again, first step counted")
            << QList<int>{0, 1, 2} << QList<int>{4} << 5 << 1 << false;
        QTest::newRow("failed and heard again") << QList<int>{0, 1, 2, 5, 6} << QList<int>{4} << 8 << 3 << false;
        QTest::newRow("failed before ever being heard") << QList<int>{} << QList<int>{0} << 1 << 1 << false;
        QTest::newRow("mastered") << QList<int>{0, 1, 2, 4, 7, 12, 20, 33} << QList<int>{} << -1 << 7 << true;
    }
    void reviewDays()
    {
        QFETCH(QList<int>, heardOn);
        QFETCH(QList<int>, failedOn);
        QFETCH(int, nextDue);
        QFETCH(int, step);
        QFETCH(bool, mastered);
        HardQueue queue;
        queue.mark(key(1), Day0);
        for (int day = 0; day <= 40; ++day) {
            if (failedOn.contains(day))
                QVERIFY(queue.heard(key(1), Day0.addDays(day), true));
            else if (heardOn.contains(day))
                QVERIFY(queue.heard(key(1), Day0.addDays(day), false));
        }
        const HardEntry &e = *queue.find(key(1));
        QCOMPARE(e.step, step);
        QCOMPARE(e.mastered, mastered);
        QCOMPARE(HardQueue::nextReviewDay(e), nextDue < 0 ? QDate() : Day0.addDays(nextDue));
    }

    void aClockSetBackNeitherRepeatsADayNorLosesASentence()
    {
        HardQueue queue;
        queue.mark(key(1), Day0);
        queue.mark(key(2), Day0);
        QVERIFY(queue.heard(key(1), Day0, false));
        QVERIFY(queue.heard(key(2), Day0, false));
        QVERIFY(queue.heard(key(1), Day0.addDays(1), false)); // step 2 due on day 2
        // The clock goes back to the day before: nothing heard is due again.
        const QDate back = Day0.addDays(-1);
        QVERIFY(queue.dueOn(back).isEmpty());
        QVERIFY(!queue.heard(key(1), back, false));
        // A failure while the clock is back never dates the schedule before a day already heard.
        QVERIFY(queue.heard(key(2), back, true));
        QCOMPARE(queue.find(key(2))->due, Day0.addDays(1));
        QCOMPARE(queue.find(key(2))->lastHeard, Day0);
        // Back on the right day both come back, once each.
        QCOMPARE(queue.dueOn(Day0.addDays(1)), (QList<SentenceKey>{key(2)}));
        QCOMPARE(queue.dueOn(Day0.addDays(2)), (QList<SentenceKey>{key(1), key(2)}));
        QCOMPARE(queue.size(), 2);
    }

    void markingAndUnmarking()
    {
        HardQueue queue;
        QVERIFY(queue.mark(key(1), Day0));
        QVERIFY(queue.mark(key(2), Day0));
        QVERIFY(queue.mark(key(3), Day0));
        QVERIFY(queue.heard(key(1), Day0, false));
        QVERIFY(!queue.mark(key(1), Day0.addDays(1))); // marking again keeps its place on the schedule
        QCOMPARE(queue.find(key(1))->step, 1);
        QVERIFY(queue.unmark(key(2)));
        QVERIFY(!queue.unmark(key(2)));
        QVERIFY(!queue.heard(key(2), Day0, false));
        QCOMPARE(queue.dueOn(Day0), (QList<SentenceKey>{key(3)}));
        QCOMPARE(queue.find(key(3))->key, key(3)); // the index follows the removal
        // A sentence that differs in any part of its key is another sentence.
        SentenceKey moved = key(3);
        moved.end = QStringLiteral("70");
        QVERIFY(!queue.isMarked(moved));
    }
};

QTEST_GUILESS_MAIN(HardQueueTest)
#include "hard_queue_test.moc"

#include "core/stats/course_progress.h"
#include "core/stats/study_figures.h"
#include "core/stats/study_log.h"

#include "support/manual_wall_clock.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;

namespace {

QMap<qint64, StudyDay> daysOf(const QList<std::pair<QDate, qint64>> &minutes)
{
    QMap<qint64, StudyDay> days;
    for (const auto &[date, m] : minutes)
        days[date.toJulianDay()] = {m * 60000, 1};
    return days;
}

// A course of lessons with the given numbers of sentences; learned[k][i] plays of each sentence.
QList<CourseRecord> course(const QList<QList<int>> &learned)
{
    QList<CourseRecord> records;
    for (int k = 0; k < learned.size(); ++k) {
        CourseRecord header;
        header.kind = CourseRecord::KindLessonHeader;
        header.setLabelText(QStringLiteral("H:\\real\\第%1课.mp3").arg(k + 1));
        const qsizetype headerIndex = records.size();
        records << header;
        for (int i = 0; i < learned[k].size(); ++i) {
            CourseRecord sentence;
            sentence.setLabelText(QString::number(i * 20));
            sentence.setBodyText(QStringLiteral("Sentence number %1 here.第%1句。").arg(i + 1));
            sentence.learnedCount = learned[k][i];
            records[headerIndex].learnedCount += learned[k][i];
            records << sentence;
        }
    }
    return records;
}

} // namespace

class StudyFiguresTest : public QObject {
    Q_OBJECT
private slots:
    // Forty days of study through the log on an injected clock: day 20 is skipped, on day 30 the
    // clock is set back two days for one play, and at the end the log is read once more with the
    // clock set back to day 35.
    void fortyDaysOfStudy()
    {
        QTemporaryDir dir;
        const StudyLog log(dir.filePath(u"study.log"_qs));
        test::ManualWallClock clock;
        const QDateTime start(QDate(2026, 11, 1), QTime(9, 0)); // a Sunday
        const qint64 PlayMs = 30000;

        struct Expected {
            int day;
            bool evening;
            int current;
            int longest;
            int studyDays;
        };
        const QList<Expected> checks{
            {0, false, 0, 0, 0},    {0, true, 1, 1, 1},     {19, true, 20, 20, 20}, {20, true, 20, 20, 20},
            {21, false, 0, 20, 20}, {21, true, 1, 20, 21},  {30, true, 10, 20, 30}, {39, true, 19, 20, 39},
        };
        auto check = [&](int day, bool evening) {
            for (const Expected &e : checks) {
                if (e.day != day || e.evening != evening)
                    continue;
                StudyLogSummary summary;
                QVERIFY(readStudyLog(log.path(), start.date().addDays(day), &summary));
                const StudyFigures f = studyFigures(summary.days, start.date().addDays(day));
                const QByteArray where = QByteArray::number(day) + (evening ? " evening" : " morning");
                QVERIFY2(f.currentStreakDays == e.current, where);
                QVERIFY2(f.longestStreakDays == e.longest, where);
                QVERIFY2(f.studyDays == e.studyDays, where);
            }
        };

        for (int day = 0; day < 40; ++day) {
            clock.time = start.addDays(day);
            check(day, false);
            if (day != 20) {
                for (int play = 0; play < 10 + day; ++play) {
                    QVERIFY(log.append({clock.now(), PlayMs, 1, play + 1, u"演示"_qs}));
                    clock.advanceSecs(40);
                }
            }
            if (day == 30) {
                clock.advanceSecs(-2 * 86400);
                QVERIFY(log.append({clock.now(), PlayMs, 1, 1, u"演示"_qs}));
            }
            check(day, true);
        }

        const QDate lastDay = start.date().addDays(39); // Thursday 10 December
        StudyLogSummary summary;
        QVERIFY(readStudyLog(log.path(), lastDay, &summary));
        const StudyFigures f = studyFigures(summary.days, lastDay);
        // (10 + 11 + … + 49) − 30 on the skipped day + 1 while the clock was set back.
        QCOMPARE(f.plays, 1151);
        QCOMPARE(f.totalMs, 1151 * PlayMs);
        QCOMPARE(f.todayMs, 49 * PlayMs);
        // Monday 7 to Thursday 10 December: days 36 to 39.
        QCOMPARE(f.weekMs, (46 + 47 + 48 + 49) * PlayMs);
        QCOMPARE(summary.outOfOrderLines, 1);
        QCOMPARE(summary.skippedLines(), 0);
        QCOMPARE(summary.started, start.date());
        QCOMPARE(summary.days.value(start.date().addDays(28).toJulianDay()).plays, 10 + 28 + 1);
        QCOMPARE(studySummaryText(f), u"本周学习 1 小时 35 分，连续 19 天，最长连续 20 天"_qs);

        // The clock set back to day 35 when the log is read: days 36 to 39 lie ahead and are left out.
        const QDate setBack = start.date().addDays(35);
        QVERIFY(readStudyLog(log.path(), setBack, &summary));
        const StudyFigures back = studyFigures(summary.days, setBack);
        QCOMPARE(summary.futureLines, 46 + 47 + 48 + 49);
        QCOMPARE(back.currentStreakDays, 15);
        QCOMPARE(back.studyDays, 35);
        QCOMPARE(back.todayMs, 45 * PlayMs);
    }

    void minutesInWords_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0LL << u"0 分"_qs;
        QTest::newRow("59.9 s") << 59999LL << u"0 分"_qs;
        QTest::newRow("59 min") << 59 * 60000LL << u"59 分"_qs;
        QTest::newRow("an hour") << 60 * 60000LL << u"1 小时 0 分"_qs;
        QTest::newRow("3 h 12 min") << (3 * 60 + 12) * 60000LL << u"3 小时 12 分"_qs;
    }
    void minutesInWords()
    {
        QFETCH(qint64, ms);
        QTEST(hoursAndMinutes(ms), "text");
    }

    void shadesByMinutes_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("level");
        QTest::newRow("none") << 0LL << 0;
        QTest::newRow("a second") << 1000LL << 1;
        QTest::newRow("9 min 59 s") << 599999LL << 1;
        QTest::newRow("10 min") << 600000LL << 2;
        QTest::newRow("30 min") << 1800000LL << 3;
        QTest::newRow("59 min") << 3540000LL << 3;
        QTest::newRow("an hour") << 3600000LL << 4;
    }
    void shadesByMinutes()
    {
        QFETCH(qint64, ms);
        QTEST(heatLevel(ms), "level");
    }

    void calendarOfTwelveMonths()
    {
        const QDate today(2026, 12, 17); // a Thursday
        const QMap<qint64, StudyDay> days = daysOf({{QDate(2025, 12, 17), 50},  // a year ago: outside
                                                    {QDate(2025, 12, 18), 5},   // the first square
                                                    {QDate(2026, 6, 1), 45},
                                                    {today, 12},
                                                    {QDate(2026, 12, 18), 90}}); // after today
        const HeatMapGrid grid = heatMapGrid(days, today);
        QCOMPARE(grid.first, QDate(2025, 12, 18));
        QCOMPARE(grid.cells.size(), 365);
        // 18 Dec 2025 is a Thursday: the first column starts on Monday 15 December.
        QCOMPARE(grid.cells.first().row, 3);
        QCOMPARE(grid.cells.first().column, 0);
        QCOMPARE(grid.cells.first().level, 1);
        QCOMPARE(grid.cells.last().date, today);
        QCOMPARE(grid.cells.last().row, 3);
        QCOMPARE(grid.columns, 53);
        QCOMPARE(grid.cells.last().column, 52);
        QCOMPARE(grid.cells.last().level, 2);
        QCOMPARE(grid.cells.last().heardMs, 12 * 60000);
        int shaded = 0;
        for (const HeatMapCell &cell : grid.cells)
            shaded += cell.level > 0 ? 1 : 0;
        QCOMPARE(shaded, 3);
        // December 2025 (partly shown) and then one label per month, each at its first day's week.
        QCOMPARE(grid.months.size(), 13);
        QCOMPARE(grid.months[0].month, 12);
        QCOMPARE(grid.months[1].month, 1);
        QCOMPARE(grid.months[1].column, 2); // Thursday 1 January 2026 lies in the third week
        QCOMPARE(grid.months.last().month, 12);

        // A day of plays without sound is still a day of study.
        QMap<qint64, StudyDay> silent;
        silent[today.toJulianDay()] = {0, 3};
        QCOMPARE(heatMapGrid(silent, today).cells.last().level, 1);
    }

    void courseProgressOnThePlan()
    {
        // Lesson 1: 3 sentences, two heard; lesson 2: 2 sentences, none heard.
        const QList<CourseRecord> records = course({{2, 0, 7}, {0, 0}});
        StudyPlan plan(2);
        const PlayCounts counts{5, 3};
        // Slots: (1,1) (2,1) (2,2) (3,1) (3,2) (4,2) (5,1) …; complete (1,1) with 15 plays and
        // (2,1) with 9, leave (2,2) open.
        QList<qint32> progress(plan.slotCount(), 0);
        progress[0] = 15;
        progress[1] = 9;
        QVERIFY(plan.adoptProgress(plan.slotCount(), progress));
        const QDate today(2026, 12, 17);
        CourseProgress p = courseProgress(records, plan, counts, today);
        QCOMPARE(p.lessons.size(), 2);
        QCOMPARE(p.lessons[0], (LessonProgress{1, u"第1课"_qs, 2, 2, 3}));
        QCOMPARE(p.lessons[1], (LessonProgress{2, u"第2课"_qs, 0, 0, 2}));
        QCOMPARE(p.learnedPlays, 9);
        QCOMPARE(p.lastPlanDay, 35);
        QCOMPARE(p.taskDay, 2);
        QCOMPARE(p.planEnd, today.addDays(33));
        QVERIFY(!p.planOver());

        // Every slot done: the plan is over and has no end ahead.
        progress.fill(100);
        QVERIFY(plan.adoptProgress(plan.slotCount(), progress));
        p = courseProgress(records, plan, counts, today);
        QVERIFY(p.planOver());
        QVERIFY(!p.planEnd.isValid());
        QCOMPARE(p.lessons[1].stepsDone, 8);

        // A plan made for another lesson count says nothing about the course's days.
        p = courseProgress(records, StudyPlan(5), counts, today);
        QCOMPARE(p.lessons.size(), 2);
        QCOMPARE(p.lastPlanDay, 0);
        QVERIFY(!p.planOver());
        QVERIFY(!p.planEnd.isValid());
    }
};

QTEST_GUILESS_MAIN(StudyFiguresTest)
#include "study_figures_test.moc"

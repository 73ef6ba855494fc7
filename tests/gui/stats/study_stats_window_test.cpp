#include "gui/stats/study_stats_window.h"

#include "gui/stats/heat_map_view.h"
#include "support/study_session_rig.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

class StudyStatsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Two earlier days in the log, a course of the log that is gone and a play torn by a crash;
    // then a study session while the window is open.
    void aStudySessionShowsInTheCalendar()
    {
        StudySessionRig rig(600000); // the last sentence runs 4.5 s to 599.9 s
        const QDateTime now = rig.wallClock.time;
        for (int daysAgo : {2, 1}) {
            rig.wallClock.time = now.addDays(-daysAgo);
            QVERIFY(rig.log.append({rig.wallClock.now(), 120000, 1, 2, u"旧课本"_qs}));
        }
        QFile log(rig.log.path());
        QVERIFY(log.open(QIODevice::Append));
        log.write("2026-03-13T21:00:00\t400");
        log.close();
        rig.wallClock.time = now;

        StudyStatsWindow window(*rig.session, *rig.recorder, rig.wallClock, rig.log.path());
        window.show();
        auto *heatMap = window.findChild<HeatMapView *>(u"HeatMap"_qs);
        auto *summary = window.findChild<QLabel *>(u"StatsSummary"_qs);
        QVERIFY(heatMap && summary);
        QCOMPARE(heatMap->grid().cells.last().date, now.date());
        QCOMPARE(heatMap->grid().cells.last().level, 0);
        QCOMPARE(summary->text(), u"本周学习 4 分，连续 2 天，最长连续 2 天；今天 0 分"_qs);

        rig.playRow(2);
        rig.playRow(2);
        rig.playRow(0);
        // 2 × 595.4 s + 2 s = 19 min 52.8 s today.
        const HeatMapCell today = heatMap->grid().cells.last();
        QCOMPARE(today.heardMs, 2 * 595400 + 2000);
        QCOMPARE(today.level, 2);
        // Saturday 14 March: the week began on Monday 9 March, with both earlier days in it.
        QCOMPARE(summary->text(), u"本周学习 23 分，连续 3 天，最长连续 3 天；今天 19 分"_qs);
        QCOMPARE(heatMap->accessibleDescription(), u"本周学习 23 分，连续 3 天，最长连续 3 天"_qs);

        auto *lessons = window.findChild<QTreeWidget *>(u"LessonProgress"_qs);
        QCOMPARE(lessons->topLevelItemCount(), 1);
        QCOMPARE(lessons->topLevelItem(0)->text(1), u"第1课"_qs);
        QCOMPARE(lessons->topLevelItem(0)->text(3), u"2 / 3"_qs);
        auto *bar = qobject_cast<QProgressBar *>(lessons->itemWidget(lessons->topLevelItem(0), 2));
        QVERIFY(bar);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->maximum(), 8);
        QCOMPARE(window.findChild<QGroupBox *>(u"StatsCourse"_qs)->title(), u"课程：课本"_qs);
        QVERIFY(window.findChild<QLabel *>(u"PlanEnd"_qs)->text().contains(u"随心所欲学习法"_qs));

        const QString notes = window.findChild<QLabel *>(u"StatsNotes"_qs)->text();
        QVERIFY2(notes.contains(u"学习记录始于 2026年3月12日"_qs), qPrintable(notes));
        QVERIFY2(notes.contains(u"最后一行不完整"_qs), qPrintable(notes));
        QVERIFY2(notes.contains(u"“旧课本” 已不存在"_qs), qPrintable(notes));

        // Read again from the file, the figures are the same.
        window.reload();
        QCOMPARE(heatMap->grid().cells.last().heardMs, 2 * 595400 + 2000);
        QCOMPARE(summary->text(), u"本周学习 23 分，连续 3 天，最长连续 3 天；今天 19 分"_qs);
        // The crash's torn line got its line end before the first play of the session.
        QVERIFY(!window.findChild<QLabel *>(u"StatsNotes"_qs)->text().contains(u"最后一行不完整"_qs));
        QVERIFY(window.findChild<QLabel *>(u"StatsNotes"_qs)->text().contains(u"1 行无法识别"_qs));
    }

    void everyControlHasAnAccessibleName()
    {
        StudySessionRig rig;
        StudyStatsWindow window(*rig.session, *rig.recorder, rig.wallClock, rig.log.path());
        window.show();
        for (QWidget *w : window.findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QTreeWidget *>(w)
                                 || qobject_cast<QProgressBar *>(w) || qobject_cast<HeatMapView *>(w)
                                 || qobject_cast<QGroupBox *>(w) || w->objectName().startsWith(u"Stats"_qs);
            if (control)
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(StudyStatsWindowTest)
#include "study_stats_window_test.moc"

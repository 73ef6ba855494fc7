/*
 * Checks that StudyLogRecorder writes one log line for each play that was heard to its end, using
 * StudySessionRig for a session, a log file, a clock and a message sink. Each test builds a fresh
 * rig, changes the session through speed, key presses or clock ticks, and then reads the log back
 * through the rig. A fully heard play adds the header line and one parsed line with date, time of
 * day, lesson, sentence, heard time and course name. Stopped or silent plays add nothing. A log
 * that cannot be written is reported only through writeProblem(), and the study goes on.
 */
#include "core/learner/study_log_recorder.h"

#include "core/stats/study_log_line.h"
#include "support/study_session_rig.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

using Rig = StudySessionRig;

class StudyLogRecorderTest : public QObject {
    Q_OBJECT
private slots:
    void everyCountedPlayIsOneLine_data()
    {
        // The heard time is the sentence length scaled by 10 / speedTenths, so the first
        // sentence's 2000 ms at speed 10 becomes 2000 × 10 / 5 = 4000 ms at speed 5.
        QTest::addColumn<int>("speedTenths");
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("heardMs");
        QTest::newRow("first sentence") << 10 << 0 << 2000LL;
        QTest::newRow("at half speed it takes twice as long") << 5 << 0 << 4000LL;
        QTest::newRow("at double speed half as long") << 20 << 1 << 1250LL;
        QTest::newRow("the last sentence ends 100 ms before the sound") << 10 << 2 << 55400LL;
    }
    void everyCountedPlayIsOneLine()
    {
        QFETCH(int, speedTenths);
        QFETCH(int, row);
        Rig rig;
        LearnerSession &s = *rig.session;
        s.setSpeedTenths(speedTenths);
        QSignalSpy logged(rig.recorder.get(), &StudyLogRecorder::playLogged);
        rig.playRow(row);
        // Index 0 of records() is the lesson header, so row r is record r + 1; a counted play
        // raises its learnedCount by one.
        QCOMPARE(s.course().records()[row + 1].learnedCount, 1);

        const QList<QByteArray> lines = rig.logLines();
        QCOMPARE(lines.size(), 2); // the header, then the play
        // The timestamp in the header comes from the rig's wall clock, the same clock checked by
        // the date and second-of-day comparisons below.
        QCOMPARE(lines[0], "# Lirra study log 1 2026-03-14T09:00:00");
        StudyLogLine line;
        QVERIFY(parseStudyLogLine(lines[1], &line));
        QCOMPARE(QDate::fromJulianDay(line.julianDay), rig.wallClock.time.date());
        // 9 × 3600 is 09:00:00, the same moment as the header's timestamp.
        QCOMPARE(line.secondOfDay, 9 * 3600);
        QCOMPARE(line.lesson, 1);
        QCOMPARE(line.sentence, row + 2); // record numbers count the lesson header first
        QTEST(line.heardMs, "heardMs");
        QCOMPARE(unescapeCourseName(line.escapedCourse), Rig::CourseName);
        // The signal fires once per logged line, so its count matches the one play line.
        QCOMPARE(logged.size(), 1);
    }

    // What was not heard is neither counted nor logged: a play stopped before its end, a sentence
    // only shown in the options panel.
    void whatWasNotHeardIsNotLogged_data()
    {
        QTest::addColumn<bool>("optionsPanel");
        QTest::newRow("stopped by F8 before its end") << false;
        QTest::newRow("shown without sound in the options panel") << true;
    }
    void whatWasNotHeardIsNotLogged()
    {
        QFETCH(bool, optionsPanel);
        Rig rig;
        LearnerSession &s = *rig.session;
        QSignalSpy logged(rig.recorder.get(), &StudyLogRecorder::playLogged);
        if (optionsPanel) {
            s.press(u"选项"_qs);
            s.hotKey(Qt::Key_F8);
        } else {
            s.hotKey(Qt::Key_F8);
            // Half a second into the sentence the second F8 stops the play, so the sentence is
            // never heard to its end.
            rig.control.tick(500);
            s.hotKey(Qt::Key_F8);
        }
        rig.control.tickToEnd();
        QCOMPARE(s.course().records()[1].learnedCount, 0);
        QVERIFY(logged.isEmpty());
        // At most the header may exist: neither case may add a play line.
        QVERIFY(rig.logLines().size() <= 1);
    }

    void aLogThatCannotBeWrittenNeverStopsTheStudy()
    {
        Rig rig;
        // With a directory at the log's path the file cannot be opened, which forces the write
        // failure.
        QVERIFY(QDir().mkpath(rig.log.path())); // a folder where the log should be
        QSignalSpy logged(rig.recorder.get(), &StudyLogRecorder::playLogged);
        rig.playRow(0);
        QCOMPARE(rig.session->course().records()[1].learnedCount, 1);
        QVERIFY(!rig.recorder->writeProblem().isEmpty());
        QVERIFY(logged.isEmpty());
        // The failure stays out of the message sink: it is only recorded in writeProblem(), and
        // counting still happens.
        QVERIFY(rig.sink.messages.isEmpty());

        // Once the directory is gone, the next play writes the header and its line and clears
        // writeProblem().
        QVERIFY(QDir().rmdir(rig.log.path()));
        rig.playRow(1);
        QVERIFY(rig.recorder->writeProblem().isEmpty());
        QCOMPARE(logged.size(), 1);
        QCOMPARE(rig.logLines().size(), 2);
    }
};

QTEST_GUILESS_MAIN(StudyLogRecorderTest)
#include "study_log_recorder_test.moc"

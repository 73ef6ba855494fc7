#include "core/learner/learner_hard_sentences.h"

#include "support/file_bytes.h"
#include "support/learner_session_rig.h"
#include "support/manual_wall_clock.h"

#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {

const QString Course1 = QStringLiteral("课本");
const QDate Day0(2026, 3, 1);

// A session over a course of two lessons with three sentences each, and its hard sentences.
struct HardRig {
    HardRig()
    {
        rig.writeCourse(Course1, courseOf({3, 3}));
        clock.time = QDateTime(Day0, QTime(9, 0));
        start();
    }
    void start()
    {
        hard.reset();
        rig.session.reset();
        rig.timers.timers.clear();
        rig.start();
        hard = std::make_unique<LearnerHardSentences>(*rig.session, clock, rig.sink);
        hard->courseLoaded();
    }
    void setDay(int day) { clock.time = QDateTime(Day0.addDays(day), QTime(9, 0)); }
    // Selects sentence `row` of lesson `lesson` (from 0) and presses "难句".
    void toggle(int lesson, int row)
    {
        rig.session->clickLesson(lesson);
        rig.session->clickSentence(row);
        hard->toggleSelected();
    }
    // Runs "难句复习" to its end and gives the English lines played, one per sentence. `during`
    // runs while each sentence plays.
    QStringList review(const std::function<void(const QString &)> &during = {})
    {
        hard->startReview();
        QStringList played;
        if (!rig.firstPlay().fire())
            return played;
        for (int plays = 0; plays < 100 && rig.session->loop().state() == SentenceLoop::State::Playing; ++plays) {
            const QString english = rig.session->lines().english;
            played << english;
            if (during)
                during(english);
            rig.control.tickToEnd();
            rig.pause().fire();
        }
        return played;
    }
    QString coursePath() const { return rig.env.paths.courseFilePath(Course1); }
    QString hardPath() const { return rig.env.paths.courseFolder() + u"/课本.hard"_qs; }

    SessionRig rig;
    ManualWallClock clock;
    std::unique_ptr<LearnerHardSentences> hard;
};

QString sentence(int lesson, int row) { return QStringLiteral("Lesson %1 sentence %2.").arg(lesson).arg(row); }

} // namespace

class LearnerHardSentencesTest : public QObject {
    Q_OBJECT
private slots:
    void aMarkIsKeptBesideTheCourseWithoutTouchingIt()
    {
        HardRig h;
        const QByteArray courseBytes = fileBytes(h.coursePath());
        h.toggle(1, 2);
        QVERIFY(h.hard->isSelectedMarked());
        QVERIFY(QFile::exists(h.hardPath()));
        h.toggle(0, 0);
        h.toggle(0, 0); // marked and unmarked again
        QVERIFY(!h.hard->isSelectedMarked());
        QCOMPARE(h.hard->store().queue().size(), 1);
        QCOMPARE(fileBytes(h.coursePath()), courseBytes);

        h.start(); // a restart reads the marks back
        QCOMPARE(h.hard->listed(),
                 (QList<ListedHardSentence>{{u"第2课"_qs, sentence(2, 3), u"第2课第3句。"_qs, u"今天"_qs, true}}));
        QVERIFY(h.rig.sink.messages.isEmpty());
    }

    void theReviewPlaysTodaysSentencesAcrossLessonsThroughTheLoop()
    {
        HardRig h;
        h.toggle(1, 0);
        h.toggle(0, 1);
        h.toggle(1, 2);
        h.rig.session->clickLesson(0);
        h.rig.session->clickSentence(2);
        h.rig.control.takeCalls();

        h.hard->startReview();
        LearnerSession &s = *h.rig.session;
        QCOMPARE(s.panel(), LearnerPanel::Review);
        QVERIFY(h.rig.firstPlay().fire());
        QCOMPARE(s.lines().english, sentence(1, 2));
        QVERIFY(h.rig.control.fileName.endsWith(u"/第1课.mp3"_qs));
        QVERIFY(h.rig.control.calls.contains(u"from 2000"_qs)); // the sentence's own start
        QCOMPARE(s.caption(), u"Lirra之音 V3.1　　　难句复习：第 1/3 句　　课程：第1课"_qs);
        QCOMPARE(h.hard->status(), u"今天要复习 3 句，已复习 0 句。"_qs);
        h.rig.control.tickToEnd();
        QCOMPARE(h.hard->status(), u"今天要复习 3 句，已复习 1 句。"_qs);
        h.rig.pause().fire(); // the next lesson's first hard sentence, in lesson 2
        QVERIFY(h.rig.control.fileName.endsWith(u"/第2课.mp3"_qs));
        QCOMPARE(s.lines().english, sentence(2, 1));
        QCOMPARE(s.caption(), u"Lirra之音 V3.1　　　难句复习：第 2/3 句　　课程：第2课"_qs);
        h.rig.control.tickToEnd();
        h.rig.pause().fire();
        QCOMPARE(s.lines().english, sentence(2, 3));
        h.rig.control.tickToEnd();
        QCOMPARE(h.hard->status(), u"今天的 3 句难句复习完了。"_qs);
        h.rig.pause().fire();
        QCOMPARE(s.loop().state(), SentenceLoop::State::Idle); // the review rests at its end
        // Review plays are never counted for the plan, and the plan's caption stays away.
        QVERIFY(!s.caption().contains(u"天任务"_qs));

        // Another view ends the review and opens the lesson that was open before it.
        s.press(u"句库"_qs);
        QVERIFY(!s.reviewing());
        QCOMPARE(s.panel(), LearnerPanel::Lists);
        QCOMPARE(s.selectedLessonRow(), 0);
        QCOMPARE(s.selectedSentenceRow(), 2);
        QCOMPARE(s.sentenceRows().size(), 3);
        QCOMPARE(h.hard->status(), QString());

        // Heard today: tomorrow they come back, not today.
        QCOMPARE(h.review(), QStringList());
        QCOMPARE(h.hard->status(), u"今天没有要复习的难句。"_qs);
    }

    void theReviewKeepsThePlaysPerSentence()
    {
        HardRig h;
        h.rig.session->choosePlaysPerSentence(u"3"_qs);
        h.toggle(0, 0);
        h.toggle(0, 2);
        QCOMPARE(h.review(), (QStringList{sentence(1, 1), sentence(1, 1), sentence(1, 1), sentence(1, 3), sentence(1, 3),
                                          sentence(1, 3)}));
    }

    // Forty days with a restart every day, a failure on day 4 and the clock set back after day 8.
    void fortyDaysOfReviews()
    {
        HardRig h;
        const QString a = sentence(1, 2), b = sentence(2, 1), c = sentence(2, 3);
        h.toggle(0, 1);
        h.toggle(1, 0);
        h.toggle(1, 2);
        QList<int> days;
        for (int day = 0; day <= 8; ++day)
            days << day;
        days << 6; // the clock was set back
        for (int day = 9; day <= 40; ++day)
            days << day;
        const QMap<int, QStringList> expected{
            {0, {a, b, c}}, {1, {a, b, c}}, {2, {a, b, c}}, {4, {a, b, c}}, {5, {b}}, {6, {b}}, {7, {a, c}},
            {8, {b}},       {11, {b}},      {12, {a, c}},   {16, {b}},      {20, {a, c}}, {24, {b}}, {33, {a, c}},
            {37, {b}},
        };
        bool wentBack = false;
        for (int day : days) {
            h.setDay(day);
            h.start();
            const bool setBack = day == 6 && wentBack;
            wentBack = wentBack || day == 8;
            const QStringList played = h.review([&](const QString &english) {
                if (day == 4 && english == b)
                    h.hard->failSelected(); // "又错了"
            });
            QCOMPARE(played, setBack ? QStringList() : expected.value(day));
        }
        const QList<ListedHardSentence> listed = h.hard->listed();
        QCOMPARE(listed.size(), 3);
        for (const ListedHardSentence &item : listed)
            QCOMPARE(item.next, u"已掌握"_qs);
        QVERIFY(h.rig.sink.messages.isEmpty());
    }

    void aChangedSentenceLosesItsMarkButNoOtherSentenceGetsIt()
    {
        HardRig h;
        h.toggle(0, 1); // starts at 2 s, ends at 4 s
        h.toggle(1, 0);
        h.rig.session->unload();
        // The second sentence of lesson 1 now ends later: the boundary was moved.
        QList<CourseRecord> records = courseOf({3, 3});
        records[3].setLabelText(u"42"_qs);
        h.rig.writeCourse(Course1, records);
        h.start();
        QCOMPARE(h.hard->listed().size(), 1);
        QCOMPARE(h.hard->listed()[0].english, sentence(2, 1));
        QCOMPARE(h.review(), QStringList{sentence(2, 1)});
        QCOMPARE(h.hard->store().queue().size(), 2); // kept, in case the edit is undone
    }

    // Another course chosen in the list ends a review: it opens the new course, not the lesson of
    // the old one that was open before the review.
    void choosingAnotherCourseEndsTheReview()
    {
        HardRig h;
        h.rig.writeCourse(u"课本二"_qs, courseOf({2}));
        h.start();
        h.toggle(0, 1);
        h.hard->startReview();
        QVERIFY(h.hard->reviewing());
        LearnerSession &s = *h.rig.session;
        s.chooseCourse(int(s.courseFiles().indexOf(u"课本二.yin"_qs)));
        QVERIFY(!h.hard->reviewing());
        QCOMPARE(s.courseName(), u"课本二"_qs);
        QCOMPARE(s.panel(), LearnerPanel::Lists);
        QCOMPARE(s.sentenceRows().size(), 2);
        QCOMPARE(h.hard->status(), QString());
    }

    void failingOutsideTheReviewDoesNothing()
    {
        HardRig h;
        h.toggle(0, 0);
        h.hard->failSelected();
        QVERIFY(!h.hard->store().queue().entries()[0].lastHeard.isValid());
    }
};

QTEST_GUILESS_MAIN(LearnerHardSentencesTest)
#include "learner_hard_sentences_test.moc"

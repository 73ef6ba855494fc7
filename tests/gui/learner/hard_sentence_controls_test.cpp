/*
 * Checks the toolbar actions and the review panel that mark and review hard sentences in a learner
 * session. ControlsRig writes a course of two lessons with three and two sentences, starts the
 * session, and builds LearnerHardSentences on a hand-set clock. It then creates the controls on a
 * toolbar and an action group, and makes their panel the window's central widget. The window is
 * shown and waited for until exposed, so that key clicks reach the window's shortcuts. Each test
 * then drives the session by sentence clicks and F6/F7, and reads action states, list rows and
 * labels.
 */
#include "gui/learner/hard_sentence_controls.h"

#include "core/learner/learner_hard_sentences.h"
#include "support/learner_session_rig.h"
#include "support/manual_wall_clock.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {

struct ControlsRig {
    ControlsRig()
    {
        rig.writeCourse(u"课本"_qs, courseOf({3, 2}));
        rig.start();
        hard = std::make_unique<LearnerHardSentences>(*rig.session, clock, rig.sink);
        // The hard-sentence store is told the course is loaded before any control is made over it.
        hard->courseLoaded();
        toolbar = window.addToolBar(u"工具栏"_qs);
        controls = new HardSentenceControls(*hard, *rig.session, toolbar, new QActionGroup(&window), &window);
        window.setCentralWidget(controls->panel());
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Looks actions up by object name among the toolbar's children. findChild returns null when no
    // child has that name.
    QAction *action(const QString &name) const { return toolbar->findChild<QAction *>(name); }

    SessionRig rig;
    ManualWallClock clock;
    std::unique_ptr<LearnerHardSentences> hard;
    QMainWindow window;
    QToolBar *toolbar = nullptr;
    HardSentenceControls *controls = nullptr;
};

} // namespace

class HardSentenceControlsTest : public QObject {
    Q_OBJECT
private slots:
    void f6MarksTheSelectedSentenceAndTheButtonShowsIt()
    {
        ControlsRig r;
        QAction *mark = r.action(u"难句"_qs);
        QVERIFY(mark->isEnabled());
        QVERIFY(!mark->isChecked());
        // F6 marks sentence 0, the selection at start. After that, the action's check state
        // follows whether the newly selected sentence is marked.
        QTest::keyClick(&r.window, Qt::Key_F6);
        QVERIFY(mark->isChecked());
        QVERIFY(r.hard->isSelectedMarked());
        r.rig.session->clickSentence(1); // another sentence: the button follows the selection
        QVERIFY(!mark->isChecked());
        r.rig.session->clickSentence(0);
        QVERIFY(mark->isChecked());
        // 又错了 stays disabled here, because no review is running.
        QVERIFY(!r.action(u"又错了"_qs)->isEnabled());
    }

    void theReviewPanelListsTheHardSentencesAndF7FailsTheOnePlaying()
    {
        ControlsRig r;
        r.rig.session->clickLesson(1);
        r.rig.session->clickSentence(1);
        // Marks lesson 2's second sentence and opens the review. Firing the first queued play
        // starts it, so the sentence under review is the one now playing.
        r.action(u"难句"_qs)->trigger();
        r.action(u"难句复习"_qs)->trigger();
        QVERIFY(r.rig.firstPlay().fire());
        QVERIFY(r.action(u"难句复习"_qs)->isChecked());
        auto *list = r.controls->panel()->findChild<QTreeWidget *>(u"难句列表"_qs);
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), u"第2课"_qs);
        QCOMPARE(list->topLevelItem(0)->text(3), u"今天"_qs);
        QCOMPARE(r.controls->panel()->findChild<QLabel *>(u"英文原文"_qs)->text(), u"Lesson 2 sentence 2."_qs);
        QCOMPARE(r.controls->panel()->findChild<QLabel *>(u"难句状态"_qs)->text(), u"今天要复习 1 句，已复习 0 句。"_qs);
        QVERIFY(r.action(u"又错了"_qs)->isEnabled());
        QTest::keyClick(&r.window, Qt::Key_F7);
        // F7 on the playing sentence moves its due date from 今天 to one day after the manual
        // clock's date, shown as an ISO date.
        QCOMPARE(list->topLevelItem(0)->text(3), r.clock.time.date().addDays(1).toString(Qt::ISODate));
        // Every visible direct child of the panel must carry an accessible name. On failure, its
        // object name is printed.
        for (QWidget *w : r.controls->panel()->findChildren<QWidget *>())
            QVERIFY2(!w->accessibleName().isEmpty() || !w->isVisible() || w->parent() != r.controls->panel(),
                     qPrintable(w->objectName()));
    }
};

QTEST_MAIN(HardSentenceControlsTest)
#include "hard_sentence_controls_test.moc"

/*
 * Checks LearnerAnswerBox, which ties an answer box to the English label, the answer and
 * read-aloud buttons, and a function that gives the current learner view. The rig puts all of them
 * on one shown panel and answers the view from its own field, so a test changes the behaviour by
 * assigning rig.view before it acts. The tests cover the answer button's toggling and checking,
 * Return and typing in an exercise, exercise styling and its undo steps through the exercise menu,
 * and the selection rules of the full-text view.
 */
#include "gui/learner/learner_answer_box.h"
#include "gui/widgets/answer_box.h"
#include "gui/widgets/rich_text_undo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace lirra;
using namespace lirra::gui;

namespace {

struct Rig {
    QWidget panel;
    AnswerBox *box = new AnswerBox(TypingVariant::Learner, &panel);
    QLabel *english = new QLabel(QStringLiteral("ab cd."), &panel);
    QPushButton *answer = new QPushButton(QStringLiteral("答案"), &panel);
    QPushButton *readAloud = new QPushButton(QStringLiteral("Lirra朗读"), &panel);
    LearnerView view = LearnerView::Dictation;
    // The lambda captures this, not the value, so any later assignment to view is what the binding
    // sees when it calls the function.
    LearnerAnswerBox *binding = new LearnerAnswerBox(box, english, answer, readAloud, [this] { return view; });

    Rig()
    {
        panel.resize(600, 400);
        box->setGeometry(0, 40, 600, 300);
        panel.show();
    }
    // Finds an exercise-menu action by its object name. It returns null if the menu has no such
    // child.
    QAction *item(const QString &name) const { return binding->exerciseMenu()->findChild<QAction *>(name); }
};

} // namespace

class LearnerAnswerBoxTest : public QObject {
    Q_OBJECT
private slots:
    void answerButtonTogglesAndChecksLongAnswersOnly()
    {
        Rig rig;
        // A short answer such as "a " only hides the English and shows it again; the typed text is
        // left as it is.
        rig.box->setText(QStringLiteral("a "));
        rig.answer->click();
        QVERIFY(rig.english->isHidden());
        QCOMPARE(rig.box->text(), QStringLiteral("a "));
        rig.answer->click();
        QVERIFY(!rig.english->isHidden());
        // The button passes over the typed space: blanks for the letters it then misses.
        rig.box->setText(QStringLiteral("a  cd"));
        rig.answer->click();
        // Two # blanks are appended, and the typed text before them stays as it was.
        QCOMPARE(rig.box->text(), QStringLiteral("a  cd##"));
    }

    void enterChecksOnlyInDictation()
    {
        Rig rig;
        rig.box->setText(QStringLiteral("#b ## "));
        rig.box->setSelectionStart(0);
        // In the Exercise view, Return does not check the answer. The text stays the same and the
        // selection start moves from 0 to 1.
        rig.view = LearnerView::Exercise;
        rig.binding->beginExercise(rig.box->textRtf());
        QTest::keyClick(rig.box, Qt::Key_Return);
        QCOMPARE(rig.box->text(), QStringLiteral("#b ## "));
        QCOMPARE(rig.box->selectionStart(), 1);
        // In the learner a letter typed before a space is inserted.
        rig.box->setSelectionStart(2);
        // X typed at position 2, just before the space, is inserted rather than replacing the
        // space, so "#b ## " becomes "#bx ## ".
        QTest::keyClick(rig.box, Qt::Key_X);
        QCOMPARE(rig.box->text(), QStringLiteral("#bx ## "));
    }

    void anExerciseStyleIsOneUndoStep()
    {
        Rig rig;
        rig.view = LearnerView::Exercise;
        rig.binding->beginExercise(QStringLiteral("{\\rtf1 one two three\\par }"));
        // A freshly begun exercise has nothing to undo.
        QVERIFY(!rig.binding->undo()->undoEnabled());
        rig.box->select(4, 3);
        // Item 4 on "two" (start 4, length 3) stores one undo step. It gives the selection dark
        // red (150, 0, 0) with strikethrough.
        rig.binding->onExerciseMenu(4); // 错词
        QCOMPARE(rig.binding->undo()->ring().stored(), 1);
        QCOMPARE(rig.box->selectionColor(), std::optional<QColor>(QColor(150, 0, 0)));
        QCOMPARE(rig.box->selectionStrikethrough(), std::optional<bool>(true));
        // Colour 14 and size 9 each add one more undo step, for three in all. The selection
        // becomes (0, 255, 255) and 48 points.
        rig.binding->onExerciseColour(14);
        QCOMPARE(rig.box->selectionColor(), std::optional<QColor>(QColor(0, 255, 255)));
        rig.binding->onExerciseSize(9);
        QCOMPARE(rig.box->selectionFontSize(), std::optional<double>(48));
        QCOMPARE(rig.binding->undo()->ring().stored(), 3);
        rig.binding->prepareMenu();
        QVERIFY(rig.item(QStringLiteral("撤消"))->isEnabled());
        QVERIFY(!rig.item(QStringLiteral("恢复"))->isEnabled());
        // Item 16, applied three times, takes back the three steps. The plain text returns, the
        // strikethrough is gone and undo turns disabled.
        for (int i = 0; i < 3; ++i)
            rig.binding->onExerciseMenu(16);
        QCOMPARE(rig.box->text(), QStringLiteral("one two three\r\n"));
        rig.box->select(4, 3);
        QCOMPARE(rig.box->selectionStrikethrough(), std::optional<bool>(false));
        rig.binding->prepareMenu();
        QVERIFY(!rig.item(QStringLiteral("撤消"))->isEnabled());
        // Another lesson: nothing to redo from the last one.
        rig.binding->beginExercise(QStringLiteral("{\\rtf1 other\\par }"));
        rig.binding->prepareMenu();
        QVERIFY(!rig.item(QStringLiteral("恢复"))->isEnabled());
    }

    void fullTextSelectionsStayShortAndReadAloudNeedsTwoCharacters()
    {
        Rig rig;
        rig.view = LearnerView::FullText;
        // FullText view with 300 characters. Read-aloud is enabled only once the selection has at
        // least two characters.
        rig.box->setText(QString(300, u'w'));
        QVERIFY(!rig.readAloud->isEnabled());
        rig.box->select(0, 1);
        QVERIFY(!rig.readAloud->isEnabled());
        rig.box->select(0, 2);
        QVERIFY(rig.readAloud->isEnabled());
        // A press empties the selection; a drag over more than 100 characters is cut to 100.
        QTest::mousePress(rig.box->viewport(), Qt::LeftButton, {}, QPoint(2, 5));
        QCOMPARE(rig.box->selectionLength(), 0);
        const QPoint far(rig.box->viewport()->width() - 5, rig.box->viewport()->height() - 5);
        // The move is sent straight to the viewport with the left button held, as a drag from the
        // press point to the far corner. That covers far more than 100 characters, so the cut to
        // 100 shows.
        QMouseEvent move(QEvent::MouseMove, QPointF(far), rig.box->viewport()->mapToGlobal(QPointF(far)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rig.box->viewport(), &move);
        QCOMPARE(rig.box->selectionLength(), 100);
        QTest::mouseRelease(rig.box->viewport(), Qt::LeftButton, {}, far);
        // After the release the box does not keep the focus.
        QVERIFY(!rig.box->hasFocus());
    }
};

QTEST_MAIN(LearnerAnswerBoxTest)
#include "learner_answer_box_test.moc"

/*
 * Tests AnswerBox in the Repeater variant, where typed letters fill a template of '#' blanks
 * rather than being inserted freely. Each test builds a Rig, which loads the template "### ###
 * ###?" for the reference "How are you?" and answers each checkRequested signal by running
 * checkAnswer and passing its result to applyCheck. The tests then send keys, input-method commits
 * or a paste, and read back the text, the caret position and the character colours through
 * coloursOf.
 */
#include "gui/widgets/answer_box.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>

using namespace lirra;
using namespace lirra::gui;

namespace {

// Colours of the box's characters: 'B' blue, 'R' red, '-' any other.
QString coloursOf(const RichTextBox &box)
{
    // Each fragment adds one mark per character, so the string has one mark for every fragment
    // character of every block, in order.
    QString marks;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QColor c = f.charFormat().foreground().color();
            // A fragment with no foreground brush of its own counts as '-', whatever color()
            // reports. Only exact pure blue or pure red are marked.
            const QChar mark = !f.charFormat().hasProperty(QTextFormat::ForegroundBrush) ? u'-'
                               : c == QColor(0, 0, 255)                                   ? u'B'
                               : c == QColor(255, 0, 0)                                   ? u'R'
                                                                                          : u'-';
            marks += QString(f.length(), mark);
        }
    }
    return marks;
}

// The lambdas read reference and checks through this, so a test can change either after
// construction and the box sees the new value on its next call. For the same reason a Rig must
// stay where it was built.
struct Rig {
    QString reference = QStringLiteral("How are you?");
    bool checks = true;
    int checksRun = 0;
    AnswerBox box{TypingVariant::Repeater};
    Rig()
    {
        box.setReferenceLength([this] { return int(reference.size()); });
        box.setEnterChecks([this] { return checks; });
        // Every check request is counted, then the result of checkAnswer against the current
        // reference is applied back into the box.
        QObject::connect(&box, &AnswerBox::checkRequested, [this] {
            ++checksRun;
            box.applyCheck(checkAnswer(box.text(), reference, CheckRule::SkipAnswer));
        });
        // Three three-blank words and a fixed '?', with the caret at the very start.
        box.setText(QStringLiteral("### ### ###?"));
        box.setSelectionStart(0);
        box.show();
        box.setFocus();
    }
};

} // namespace

class AnswerBoxTest : public QObject {
    Q_OBJECT
private slots:
    void typedWordsFillTheTemplateAndEnterChecks()
    {
        Rig rig;
        QTest::keyClicks(&rig.box, QStringLiteral("how are you"));
        QCOMPARE(rig.box.text(), QStringLiteral("how are you?"));
        QTest::keyClick(&rig.box, Qt::Key_Return);
        QCOMPARE(rig.checksRun, 1);
        QCOMPARE(rig.box.text(), QStringLiteral("how are you?"));
        // The eleven characters before '?' come out blue and the '?' keeps no colour.
        QCOMPARE(coloursOf(rig.box), QStringLiteral("BBBBBBBBBBB-"));
        QCOMPARE(rig.box.selectionStart(), 1);
    }

    void signsAndSpacesOnlyMoveTheCaret()
    {
        Rig rig;
        // A space, a comma and a digit fill no blank. Each one moves the caret a single place, to
        // 3.
        QTest::keyClicks(&rig.box, QStringLiteral(" ,7"));
        QCOMPARE(rig.box.text(), QStringLiteral("### ### ###?"));
        QCOMPARE(rig.box.selectionStart(), 3);
        // Backspace passes: it deletes the character left of the caret.
        QTest::keyClick(&rig.box, Qt::Key_Backspace);
        // With the caret at 3, Backspace removes the '#' at index 2.
        QCOMPARE(rig.box.text(), QStringLiteral("## ### ###?"));
        // Enter where it does not check is one more step.
        rig.checks = false;
        // After Backspace the caret is at 2. With checks off, Enter only moves it on to 3.
        QTest::keyClick(&rig.box, Qt::Key_Return);
        QCOMPARE(rig.checksRun, 0);
        QCOMPARE(rig.box.selectionStart(), 3);
    }

    void inputMethodCommitsFollowTheRules()
    {
        Rig rig;
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("h你o"));
        QApplication::sendEvent(&rig.box, &commit);
        // "h" fills the first blank, the Chinese character steps over the second, "o" fills the third.
        QCOMPARE(rig.box.text(), QStringLiteral("h#o ### ###?"));
    }

    void pastingAMegabyteIsSwallowed()
    {
        Rig rig;
        // 1 << 20 is 1,048,576 characters. The paste must leave the template unchanged and must
        // return within 5000 ms.
        QApplication::clipboard()->setText(QString(1 << 20, u'a'));
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&rig.box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rig.box.text(), QStringLiteral("### ### ###?"));
        QVERIFY(timer.elapsed() < 5000);
    }

    void checkInsertsRedBlanksAndLeavesTheRest()
    {
        Rig rig;
        // For the reference "ab,c!" and the answer "a,c", the missing 'b' comes back as a red '#'
        // and the kept characters turn blue. No blank is added for the trailing '!'.
        rig.reference = QStringLiteral("ab,c!");
        rig.box.setText(QStringLiteral("a,c"));
        rig.box.applyCheck(checkAnswer(rig.box.text(), rig.reference, CheckRule::SkipAnswer));
        QCOMPARE(rig.box.text(), QStringLiteral("a#,c"));
        QCOMPARE(coloursOf(rig.box), QStringLiteral("BRBB"));
        QCOMPARE(rig.box.selectionStart(), 0);
    }
};

QTEST_MAIN(AnswerBoxTest)
#include "answer_box_test.moc"

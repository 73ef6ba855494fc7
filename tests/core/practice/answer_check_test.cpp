/*
 * Tests two parts of the answer box. onAnswerKey decides, for one key press in the answer
 * template, whether to pass it, drop it, insert it, overwrite the next character or check the
 * answer, and where the caret goes. checkAnswer lines the typed text up against the reference and
 * returns the text to show with one mark per character. Here 'B' marks a match, 'R' a mismatch,
 * '-' a character not compared, and '#' a blank.
 */
#include "core/practice/answer_check.h"
#include "core/practice/answer_typing.h"

#include <QtTest>

using namespace lirra;

// Registering the two enums lets QTest use them as data columns and QFETCH them.
Q_DECLARE_METATYPE(TypingVariant)
Q_DECLARE_METATYPE(CheckRule)

class AnswerCheckTest : public QObject {
    Q_OBJECT
private slots:
    void typingRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<TypingVariant>("variant");
        QTest::addColumn<bool>("backspaceHeld");
        QTest::addColumn<bool>("enterChecks");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("caretAfter");

        // '#' is a blank to fill; the template mixes letters, blanks, spaces, a comma and a
        // question mark, and each row's caret indexes into it from 0.
        const QString t = u"h## ###, ###?"_qs; // reference length 13
        const auto R = TypingVariant::Repeater;
        const auto L = TypingVariant::Learner;
        QTest::newRow("letter over a blank") << t << 1 << int('o') << R << false << true << int(TypingAction::ReplaceNext) << 2;
        QTest::newRow("letter before a letter is inserted") << t << 0 << int('x') << R << false << true << int(TypingAction::Insert) << 1;
        // A letter typed where the template has a space is dropped by Repeater and inserted by
        // Learner; either way the caret moves from 3 to 4.
        QTest::newRow("letter before a space: repeater drops it") << t << 3 << int('w') << R << false << true << int(TypingAction::Drop) << 4;
        QTest::newRow("letter before a space: learner inserts it") << t << 3 << int('w') << L << false << true << int(TypingAction::Insert) << 4;
        QTest::newRow("letter before a comma steps over it") << t << 7 << int('a') << L << false << true << int(TypingAction::Drop) << 8;
        QTest::newRow("bracket is a letter") << t << 1 << int('[') << R << false << true << int(TypingAction::ReplaceNext) << 2;
        // Space, digit, '{', a Chinese character and key code 22 are dropped and only move the
        // caret from 1 to 2, while '[' counts as a letter.
        QTest::newRow("space only moves the caret") << t << 1 << int(' ') << L << false << true << int(TypingAction::Drop) << 2;
        QTest::newRow("digit only moves the caret") << t << 1 << int('7') << R << false << true << int(TypingAction::Drop) << 2;
        QTest::newRow("brace is no letter") << t << 1 << int('{') << R << false << true << int(TypingAction::Drop) << 2;
        QTest::newRow("chinese character only moves the caret") << t << 1 << int(u'好') << L << false << true << int(TypingAction::Drop) << 2;
        QTest::newRow("paste key is swallowed") << t << 1 << 22 << L << false << true << int(TypingAction::Drop) << 2;
        // At 12, one below the reference length 13, the caret no longer advances. From 13, or from
        // 99 clamped to the template's 13 characters, it stays at 13.
        QTest::newRow("caret stops at the reference's last but one") << t << 12 << int(' ') << R << false << true << int(TypingAction::Drop) << 12;
        QTest::newRow("letter at the end of the text") << t << 13 << int('a') << R << false << true << int(TypingAction::Drop) << 13;
        QTest::newRow("backspace held passes") << t << 2 << int(BackspaceKey) << R << true << true << int(TypingAction::Pass) << 2;
        QTest::newRow("any key passes while backspace is held") << t << 2 << int(',') << L << true << true << int(TypingAction::Pass) << 2;
        // Enter checks and sends the caret to 1 only when enterChecks is set; otherwise it is
        // dropped like any key, 9 to 10.
        QTest::newRow("enter checks, the caret ends at 1") << t << 9 << int(EnterKey) << R << false << true << int(TypingAction::CheckThenDrop) << 1;
        QTest::newRow("enter outside dictation is a plain key") << t << 9 << int(EnterKey) << L << false << false << int(TypingAction::Drop) << 10;
        QTest::newRow("caret past the text is clamped") << t << 99 << int('a') << R << false << true << int(TypingAction::Drop) << 13;
        QTest::newRow("empty template drops letters") << QString() << 0 << int('a') << R << false << true << int(TypingAction::Drop) << 0;
    }

    void typingRules()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(TypingVariant, variant);
        QFETCH(bool, backspaceHeld);
        QFETCH(bool, enterChecks);
        QFETCH(int, kind);
        QFETCH(int, caretAfter);
        TypingInput in;
        in.text = text;
        in.caret = caret;
        in.key = char16_t(key);
        // The reference length is the template's 13 characters, or 0 for the empty template.
        in.referenceLength = text.isEmpty() ? 0 : 13;
        in.variant = variant;
        in.backspaceHeld = backspaceHeld;
        in.enterChecks = enterChecks;
        const TypingAction action = onAnswerKey(in);
        QCOMPARE(int(action.kind), kind);
        if (action.kind != TypingAction::Pass)
            QCOMPARE(action.caret, caretAfter);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<CheckRule>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marks");

        const auto Enter = CheckRule::SkipAnswer;
        const auto Button = CheckRule::SkipTyped;
        QTest::newRow("letters match regardless of case")
            << u"how are you?\r\n"_qs << u"How are you?\r\n"_qs << Enter << u"how are you?\r\n"_qs << u"BBBBBBBBBBBBB-"_qs;
        // An unfilled blank ends the comparison: as the first character nothing is marked, and
        // after a right 'h' only the 'h' is.
        QTest::newRow("an unfilled first blank stops at once") << u"#ow"_qs << u"How."_qs << Enter << u"#ow"_qs << u"---"_qs;
        QTest::newRow("a blank after a right letter") << u"h## are"_qs << u"How are."_qs << Enter << u"h## are"_qs
                                                    << u"B------"_qs;
        QTest::newRow("space for a letter: enter passes the reference letter")
            << u"a  cd"_qs << u"ab cd."_qs << Enter << u"a  cd"_qs << u"BB---"_qs;
        // With SkipTyped the two spaces stay unmarked, 'c' and 'd' turn red, and two red blanks
        // are appended.
        QTest::newRow("space for a letter: button passes the typed space")
            << u"a  cd"_qs << u"ab cd."_qs << Button << u"a  cd##"_qs << u"B--RRRR"_qs;
        // A sign typed where a letter is due gets a red '#' inserted before it, after which ','
        // and 'c' match.
        QTest::newRow("a sign for a letter gets a red blank before it")
            << u"a,c"_qs << u"ab,c!"_qs << Enter << u"a#,c"_qs << u"BRBB"_qs;
        QTest::newRow("an extra letter is wrong and the reference waits")
            << u"ax.b"_qs << u"a.bc"_qs << Enter << u"ax.b"_qs << u"BRBB"_qs;
        QTest::newRow("a wrong letter") << u"abx."_qs << u"abc.!"_qs << Enter << u"abx."_qs << u"BBRB"_qs;
        // Only A to Z fold case: '[' and '{' differ in the same bit as 'a' and 'A', yet count as
        // wrong.
        QTest::newRow("letters only A to Z fold") << u"a["_qs << u"A{!"_qs << Enter << u"a["_qs << u"BR"_qs;
        QTest::newRow("a one-character answer compares nothing") << u"x"_qs << u"a"_qs << Enter << u"x"_qs << u"-"_qs;
        QTest::newRow("empty typed: red blanks for the letters") << QString() << u"ab."_qs << Button << u"##"_qs
                                                               << u"RR"_qs;
        QTest::newRow("the reference's last character is never compared")
            << u"abq"_qs << u"abc"_qs << Enter << u"abq"_qs << u"BB-"_qs;
        QTest::newRow("typed far longer than the reference")
            << QString(20000, u'a') << u"ab."_qs << Enter << QString(20000, u'a') << u"BR"_qs + QString(19998, u'-');
    }

    void checks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reference);
        QFETCH(CheckRule, rule);
        QFETCH(QString, text);
        QFETCH(QString, marks);
        const AnswerCheck check = checkAnswer(typed, reference, rule);
        QCOMPARE(check.text, text);
        QCOMPARE(check.marks, marks);
        // Equal lengths let marks[i] describe text[i], and each index in inserted must point at a
        // '#'.
        QCOMPARE(check.marks.size(), check.text.size());
        for (int p : check.inserted)
            QCOMPARE(check.text.at(p), u'#');
    }
};

QTEST_GUILESS_MAIN(AnswerCheckTest)
#include "answer_check_test.moc"

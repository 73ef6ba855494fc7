/*
 * Tests dictationPrompt, which takes a lesson's plain text and a mark, here always 000:010, and
 * returns the sentence after that mark in four parts: an answer, a Chinese hint, a template with
 * each letter replaced by # and a points value. Each row gives the text and all four expected
 * parts, with an empty string where the prompt has no such part.
 */
#include "core/repeater/dictation_prompt.h"

#include <QtTest>

using namespace lirra;

class DictationTest : public QObject {
    Q_OBJECT
private slots:
    void prompts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<int>("points");

        // The following mark ends the first sentence, so everything before it belongs to the
        // prompt.
        const QString next = u"【000:050】Fine.\r\n好。\r\n"_qs;
        QTest::newRow("answer, hint and template keep their line ends")
            << u"【000:010】How are you?\r\n你好吗？\r\n"_qs + next << u"How are you?\r\n"_qs << u"你好吗？\r\n"_qs
            << u"### ### ###?\r\n"_qs << 48;
        QTest::newRow("no next mark leaves the last character out")
            << u"【000:010】Hello world."_qs << u"Hello world"_qs << QString() << u"##### #####"_qs << 48;
        // An answer needs at least four characters; three give an empty prompt.
        QTest::newRow("three characters are no sentence") << u"【000:010】abc"_qs + next << QString() << QString()
                                                          << QString() << 48;
        QTest::newRow("four characters are") << u"【000:010】abcd"_qs + next << u"abcd"_qs << QString() << u"####"_qs
                                             << 48;
        QTest::newRow("mark not in the text") << u"Some text without the mark.\r\n"_qs + next << QString()
                                              << QString() << QString() << 48;
        QTest::newRow("text without marks") << u"Just text."_qs << QString() << QString() << QString() << 48;
        QTest::newRow("text ending in the mark") << u"【000:010】"_qs << QString() << QString() << QString() << 48;
        // An opening bracket also ends the sentence, as a mark would.
        QTest::newRow("text ending in an open bracket")
            << u"【000:010】Hello【"_qs << u"Hello"_qs << QString() << u"#####"_qs << 48;
        // The note line is cut off before its \n, so the answer and template keep the \r.
        QTest::newRow("the note is no sentence") << u"【000:010】Hi there.\r\n<备注>a note"_qs << u"Hi there.\r"_qs
                                                 << QString() << u"## #####.\r"_qs << 48;
        QTest::newRow("a quote before the Chinese stays")
            << u"【000:010】He said \"yes\"\"是的\r\n"_qs + next << u"He said \"yes\"\""_qs << u"是的\r\n"_qs
            << u"## #### \"###\"\""_qs << 48;
        // When the sentence starts with Chinese there is no answer, and the whole line is the
        // hint.
        QTest::newRow("chinese first: empty answer") << u"【000:010】你好 hello\r\n"_qs + next << QString()
                                                     << u"你好 hello\r\n"_qs << QString() << 48;
        // These ASCII signs count as letters and become # in the template; only the space before
        // the Chinese stays.
        QTest::newRow("signs between the letters are letters")
            << u"【000:010】a_b[c]^d`e\\f 甲"_qs + next << u"a_b[c]^d`e\\f "_qs << u"甲"_qs << u"############ "_qs
            << 48;
        const QString thirty = u"abcdefghij"_qs.repeated(3);
        // Points fall as answers grow: 30 characters give 30 and 91 give 10, against 48 for every
        // shorter row above.
        QTest::newRow("30 characters get 30 points") << u"【000:010】"_qs + thirty + next << thirty << QString()
                                                     << QString(30, u'#') << 30;
        const QString long91 = QString(91, u'x');
        QTest::newRow("91 characters get 10 points") << u"【000:010】"_qs + long91 + next << long91 << QString()
                                                     << QString(91, u'#') << 10;
    }

    void prompts()
    {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QString, hint);
        QFETCH(QString, templateText);
        QFETCH(int, points);
        const DictationPrompt prompt = dictationPrompt(text, u"000:010"_qs);
        QCOMPARE(prompt.answer, answer);
        QCOMPARE(prompt.hint, hint);
        QCOMPARE(prompt.templateText, templateText);
        QCOMPARE(prompt.answerPoints, points);
    }
};

QTEST_GUILESS_MAIN(DictationTest)
#include "dictation_test.moc"

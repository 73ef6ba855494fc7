/*
 * Checks wordAt, which picks the word under a 1-based position c, and dictionarySectionOf, which
 * maps a word to a section number. The rows show that a word ends at a space, a CR, a comma or the
 * listed punctuation, and that round brackets stay part of it. A position on the space right after
 * a word still picks that word. The first word of the text, a last word with nothing after it, and
 * positions outside the text all give an empty string.
 */
#include "core/dictionary/pointed_word.h"

#include <QtTest>

using namespace lirra;

class PointedWordTest : public QObject {
    Q_OBJECT
private slots:
    // c is 1-based; "|" in the text marks nothing, positions are counted by hand.
    void wordAt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("c");
        QTest::addColumn<QString>("word");

        const QString text = QStringLiteral("I like running fast now");
        // I=1 ' '=2 like=3..6 ' '=7 running=8..14 ' '=15 fast=16..19 ' '=20 now=21..23
        QTest::newRow("inside a word") << text << 10 << "running";
        QTest::newRow("last letter") << text << 14 << "running";
        QTest::newRow("first letter after a space") << text << 8 << "running";
        QTest::newRow("on the space after a word") << text << 15 << "running";
        // c=1 lands on "I", yet the result is empty.
        QTest::newRow("word at the very start") << text << 1 << "";
        // c=22 is inside "now", but with no space after it nothing is returned.
        QTest::newRow("last word: no space after it") << text << 22 << "";
        QTest::newRow("outside the text") << text << 24 << "";
        QTest::newRow("zero") << text << 0 << "";

        // " (word,next) more": the comma ends the word, the bracket stays part of it.
        const QString bracket = QStringLiteral(" (word,next) more");
        // ' '=1 '('=2 w=3 o=4, so c=4 gives "(word": the comma cuts it off on the right.
        QTest::newRow("comma ends the word") << bracket << 4 << "(word";
        // ','=7 n=8 e=9, so c=9 gives "next)", and the space ends the word.
        QTest::newRow("word after the comma") << bracket << 9 << "next)";

        // CR LF: the start skips the pair, the end stops at the CR.
        const QString lines = QStringLiteral("Hello there\r\nworld again");
        // Hello=1..5 ' '=6 there=7..11 CR=12 LF=13 world=14..18 ' '=19 again=20..24
        QTest::newRow("word after a line break") << lines << 16 << "world";
        QTest::newRow("first letter after a line break") << lines << 14 << "world";
        // c=9 is inside "there", and the word ends before CR=12.
        QTest::newRow("word before a line break") << lines << 9 << "there";

        // a=1 ' '=2 c=3 a=4: the full-width stop ends "cat".
        QTest::newRow("full-width stop") << QStringLiteral("a cat．dog x") << 4 << "cat";
        // k=8: the hyphen starts the word and the slash ends it.
        QTest::newRow("hyphen and slash") << QStringLiteral("x well-known/y z") << 8 << "known";
        // h=7: double quotes and square brackets are dropped, unlike round brackets.
        QTest::newRow("quotes and brackets") << QStringLiteral("say \"[hi]\" now") << 7 << "hi";
        QTest::newRow("colon and question") << QStringLiteral("q: why? x") << 5 << "why";
        QTest::newRow("Chinese letters count as word") << QStringLiteral("x 你好 y") << 3 << "你好";
    }
    void wordAt()
    {
        QFETCH(QString, text);
        QFETCH(int, c);
        QFETCH(QString, word);
        QCOMPARE(lirra::wordAt(text, c), word);
    }

    void sections()
    {
        // Sections run from 0 for 'a' to 25 for 'z', and an uppercase first letter maps like its
        // lowercase one. A first character outside plain a–z, such as '(' or 'é', or an empty
        // word, gives -1.
        QCOMPARE(dictionarySectionOf(u"apple"), 0);
        QCOMPARE(dictionarySectionOf(u"Zoo"), 25);
        QCOMPARE(dictionarySectionOf(u"(word"), -1);
        QCOMPARE(dictionarySectionOf(u"été"), -1);
        QCOMPARE(dictionarySectionOf(u""), -1);
    }
};

QTEST_GUILESS_MAIN(PointedWordTest)
#include "pointed_word_test.moc"

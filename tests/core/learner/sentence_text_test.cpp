/*
 * Checks the text helpers that split a sentence record's text into its English and Chinese halves,
 * and that decide whether a text is long enough to be listed. englishPart and chinesePart split at
 * the first double-byte character. isListedText trims plain spaces and then needs more than ten
 * characters.
 */
#include "core/learner/sentence_text.h"

#include <QtTest>

using namespace lirra;

class SentenceTextTest : public QObject {
    Q_OBJECT
private slots:
    void splitsAtTheFirstDoubleByteCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");

        QTest::newRow("english then chinese") << u"Good morning. 早上好。"_qs << u"Good morning. "_qs << u"早上好。"_qs;
        QTest::newRow("no double-byte character") << u"All English here."_qs << u"All English here."_qs << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        // A single double quote right before the first double-byte character is dropped from the
        // English part.
        QTest::newRow("quote just before chinese is dropped")
            << u"He said \"yes\"\"是的"_qs << u"He said \"yes\""_qs << u"是的"_qs;
        // Of the three quotes before 中, only the last one goes.
        QTest::newRow("only that one quote") << u"x\"\"\"中"_qs << u"x\"\""_qs << u"中"_qs;
        QTest::newRow("quote elsewhere stays") << u"\"Hi\" there 你好"_qs << u"\"Hi\" there "_qs << u"你好"_qs;
        // The full-width ！ counts as double-byte, so the split falls before it.
        QTest::newRow("full-width sign counts") << u"Yes！ OK"_qs << u"Yes"_qs << u"！ OK"_qs;
        QTest::newRow("chinese first") << u"中文 English"_qs << QString() << u"中文 English"_qs;
        // é also counts as double-byte, so the Chinese part starts with it.
        QTest::newRow("pinyin letters are double-byte") << u"cafe é 咖啡"_qs << u"cafe "_qs << u"é 咖啡"_qs;
    }

    void splitsAtTheFirstDoubleByteCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QCOMPARE(englishPart(text), english);
        QCOMPARE(chinesePart(text), chinese);
    }

    void listsTextsLongerThanTenAfterTrimmingSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listed");

        QTest::newRow("ten") << u"0123456789"_qs << false;
        QTest::newRow("eleven") << u"0123456789A"_qs << true;
        QTest::newRow("ten padded with spaces") << u"   0123456789   "_qs << false;
        // The tab is not trimmed, so this text is eleven characters long.
        QTest::newRow("ten chinese and a tab") << u"一二三四五六七八九十\t"_qs << true;
        // U+3000 is not trimmed, which leaves 11 characters.
        QTest::newRow("ideographic spaces are not trimmed") << u"\u3000123456789\u3000"_qs << true;
        QTest::newRow("empty") << QString() << false;
    }

    void listsTextsLongerThanTenAfterTrimmingSpaces()
    {
        QFETCH(QString, text);
        QFETCH(bool, listed);
        QCOMPARE(isListedText(text), listed);
    }
};

QTEST_GUILESS_MAIN(SentenceTextTest)
#include "sentence_text_test.moc"

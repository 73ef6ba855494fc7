/*
 * Checks cutScriptSentences, which splits script text into sentences and gives each one's text and
 * the position where its time mark would go. The data-driven test compares only the texts for each
 * input row. The second test pins the positions on one mixed text holding an old mark, a Chinese
 * line and an indented line with two sentences.
 */
#include "core/repeater/script_sentences.h"

#include <QtTest>

using namespace lirra;

class ScriptSentencesTest : public QObject {
    Q_OBJECT
private slots:
    void cutsSentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        // Wraps QTest::newRow so that each row below fits on one or two lines; the name is the
        // row's tag in failure output.
        const auto row = [](const char *name, const QString &text, const QStringList &sentences) {
            QTest::newRow(name) << text << sentences;
        };
        row("one per line", u"Hello there\r\nHow are you\r\n"_qs, {u"Hello there"_qs, u"How are you"_qs});
        row("a paragraph", u"It rains. Does it? Yes! Well… Go."_qs,
            {u"It rains."_qs, u"Does it?"_qs, u"Yes!"_qs, u"Well…"_qs, u"Go."_qs});
        row("full-width ends need no space", u"Stop。Now？Here！"_qs, {u"Stop。"_qs, u"Now？"_qs, u"Here！"_qs});
        row("titles and e.g.", u"Mr. Smith met Dr. Brown, e.g. at noon. Then Mrs. Lee came."_qs,
            {u"Mr. Smith met Dr. Brown, e.g. at noon."_qs, u"Then Mrs. Lee came."_qs});
        row("decimal point", u"It costs 3.5 dollars. Cheap."_qs, {u"It costs 3.5 dollars."_qs, u"Cheap."_qs});
        row("an initial", u"J. K. Rowling wrote it. Yes."_qs, {u"J. K. Rowling wrote it."_qs, u"Yes."_qs});
        row("quote closes the sentence", u"He said \"Go!\" Then he left."_qs,
            {u"He said \"Go!\""_qs, u"Then he left."_qs});
        row("lower case goes on", u"\"Stop!\" he cried. Fine."_qs, {u"\"Stop!\" he cried."_qs, u"Fine."_qs});
        // Each 【…】 mark is left out of the sentence text rather than split on, so each sentence
        // starts after 】.
        row("marks are no text", u"【000:000】Hello there.\r\n【000:031】Good bye."_qs, {u"Hello there."_qs, u"Good bye."_qs});
        row("note is no text", u"Hello.\r\n<备注>\r\nA note here."_qs, {u"Hello."_qs});
        row("Chinese lines are not spoken", u"Good morning.\r\n早上好。\r\nHow are you?\r\n你好吗？"_qs,
            {u"Good morning."_qs, u"How are you?"_qs});
        row("a number joins the sentence", u"1. First line.\r\n2. Second line."_qs,
            {u"1. First line."_qs, u"2. Second line."_qs});
        row("spaces made one", u"  Too    many\tspaces  "_qs, {u"Too many spaces"_qs});
        // Digits, dashes, a lone full-width question mark and a bare mark hold no letters, so no
        // sentence comes out at all, not even an empty one.
        row("nothing with letters", u"123 --- ？\r\n【000:000】\r\n"_qs, QStringList());
        row("empty", QString(), QStringList());
    }
    void cutsSentences()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QStringList texts;
        for (const ScriptSentence &s : cutScriptSentences(text))
            texts.append(s.text);
        QCOMPARE(texts, sentences);
    }

    // The mark of a sentence goes before its first character (after any old mark); a Chinese line
    // has none of its own.
    void positionsAreWhereTheMarksGo()
    {
        const QString text = u"【000:000】Hi there.\r\n你好。\r\n  Bye now. See you."_qs;
        const QList<ScriptSentence> sentences = cutScriptSentences(text);
        QCOMPARE(sentences.size(), 3);
        // In this text 【 is at 0, the seven mark characters are at 1 to 7 and 】 is at 8, so "Hi"
        // starts at 9. The Chinese line yields no sentence, which leaves three, and the two spaces
        // before "Bye" are skipped.
        QCOMPARE(sentences[0].position, 9);
        QCOMPARE(sentences[1].position, text.indexOf(u"Bye"));
        QCOMPARE(sentences[2].position, text.indexOf(u"See"));
    }
};

QTEST_GUILESS_MAIN(ScriptSentencesTest)
#include "script_sentences_test.moc"

/*
 * Tests word lookups in a dictionary split into one text section per letter, comparing the plain
 * findEntry search with the prebuilt DictionaryIndex. In the rows, a line is an entry when its
 * headword is followed by at least three spaces, and case is ignored with the first matching line
 * winning. A word that is not found is shortened one character at a time, at most eight times and
 * never below one character. The second test checks that the index gives the search's answer over
 * random headwords.
 */
#include "core/dictionary/dictionary_index.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace lirra;

namespace {

// Every section starts with CRLF and every line is appended with CRLF, so each line sits between
// two line breaks. A line goes to the section of its lowered first letter, so "r" goes to index
// 17; this only works for lines starting with a to z.
DictionarySections sectionsOf(const QStringList &lines)
{
    DictionarySections sections;
    for (QString &s : sections)
        s = QStringLiteral("\r\n");
    for (const QString &line : lines)
        sections[size_t(line.front().toLower().unicode() - u'a')] += line + QStringLiteral("\r\n");
    return sections;
}

// "Run" follows "run" in the r section, so a case-blind lookup must return the earlier line. "cat"
// has only two spaces and is no entry.
const QStringList Lines{
    QStringLiteral("run   跑；运行"),
    QStringLiteral("Run   second line of the same word loses"),
    QStringLiteral("runni   not a word but a line"),
    QStringLiteral("running   跑步"),
    QStringLiteral("r   the letter"),
    QStringLiteral("apple    four spaces"),
    QStringLiteral("ab   c   three spaces twice"),
    QStringLiteral("two words   短语"),
    QStringLiteral("cat  two spaces only"),
};

} // namespace

class DictionaryIndexTest : public QObject {
    Q_OBJECT
private slots:
    void findEntry_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("line");
        QTest::newRow("exact") << "running" << "running   跑步";
        QTest::newRow("case ignored, first line wins") << "RUN" << "run   跑；运行";
        QTest::newRow("shortened by one") << "runnin" << "runni   not a word but a line";
        QTest::newRow("shortened to the hit") << "runs" << "run   跑；运行";
        // runxxxxxxxx is eleven characters long, and dropping eight leaves "run". One more x would
        // need nine drops.
        QTest::newRow("eight characters fewer") << "runxxxxxxxx" << "run   跑；运行";
        QTest::newRow("nine are too many") << "runxxxxxxxxx" << "";
        // Shortening never reaches nothing, which would match any line starting with spaces.
        QTest::newRow("one letter kept") << "rx" << "r   the letter";
        QTest::newRow("four spaces") << "apple" << "apple    four spaces";
        QTest::newRow("headword then three spaces, twice") << "ab" << "ab   c   three spaces twice";
        QTest::newRow("two spaces are no entry") << "cat" << "";
        // "(" has no letter section, so nothing is searched.
        QTest::newRow("no such letter section") << "(run" << "";
        QTest::newRow("nothing") << "zebra" << "";
        QTest::newRow("empty word") << "" << "";
    }
    void findEntry()
    {
        QFETCH(QString, word);
        QFETCH(QString, line);
        const DictionarySections sections = sectionsOf(Lines);
        QCOMPARE(lirra::findEntry(sections, word), line);
        QCOMPARE(DictionaryIndex(sections).findEntry(word), line);
    }

    // The index answers as the search for words around every headword, also with spaces.
    void indexAnswersAsTheSearch()
    {
        QStringList lines = Lines;
        // The fixed seed keeps the random lines the same on every run.
        QRandomGenerator generator(16);
        auto *random = &generator;
        const QString letters = QStringLiteral("abcAB ");
        for (int i = 0; i < 300; ++i) {
            // Headwords start with a, b or c and may hold capitals and spaces. They are followed
            // by two to four spaces and the row number, so some lines are entries and some are
            // not.
            QString head(1, QLatin1Char('a' + char(random->bounded(3))));
            for (int n = random->bounded(5); n > 0; --n)
                head += letters[random->bounded(letters.size())];
            lines.append(head + QString(random->bounded(2, 5), QLatin1Char(' ')) + QString::number(i));
        }
        const DictionarySections sections = sectionsOf(lines);
        const DictionaryIndex index(sections);
        // Two words that hold spaces are probed as well.
        QStringList words{QStringLiteral("ab c"), QStringLiteral("a  ")};
        for (const QString &line : lines) {
            const QString head = line.section(QStringLiteral("   "), 0, 0);
            // Each headword is probed with every prefix of itself followed by "xy", from one
            // character to two past its length, so both shortened hits and misses are covered.
            for (qsizetype n = 1; n <= head.size() + 2; ++n)
                words.append((head + QStringLiteral("xy")).left(n));
        }
        for (const QString &w : words)
            QCOMPARE(index.findEntry(w), lirra::findEntry(sections, w));
    }
};

QTEST_GUILESS_MAIN(DictionaryIndexTest)
#include "dictionary_index_test.moc"

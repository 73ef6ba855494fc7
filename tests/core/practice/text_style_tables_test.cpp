/*
 * Checks the fixed tables of text styles, colours and font sizes used by the reader and by the
 * exercise, where the two menus differ on purpose, and the date text that is inserted into a
 * document. Each check reads a single entry from a table, so changing a table entry shows up here.
 */
#include "core/practice/text_style_tables.h"

#include <QtTest>

using namespace lirra;

class TextStyleTablesTest : public QObject {
    Q_OBJECT
private slots:
    // Besides the colours, the two colour tables put the full-width spaces in different places in
    // their captions. The reader has 10 font sizes ending at 72 points, while the exercise has 11,
    // and the reader pads a one-digit size with a space.
    void menusDifferWhereTheyShould()
    {
        // The reader's wrong word is purple (swatch 6); the exercise's is dark red.
        QCOMPARE(readerStyles().at(1).color, (RgbColor{128, 0, 128}));
        QCOMPARE(exerciseStyles().at(1).color, (RgbColor{150, 0, 0}));
        QCOMPARE(readerColors().at(14).color, (RgbColor{128, 255, 255}));
        QCOMPARE(exerciseColors().at(14).color, (RgbColor{0, 255, 255}));
        QCOMPARE(readerColors().at(0).caption, u"　黑　色"_qs);
        QCOMPARE(exerciseColors().at(0).caption, u"黑色　"_qs);
        QCOMPARE(readerFontSizes().size(), 10);
        QCOMPARE(readerFontSizes().last().points, 72);
        QCOMPARE(exerciseFontSizes().size(), 11);
        QCOMPARE(exerciseFontSizes().at(9).text, u"字号：48"_qs);
        QCOMPARE(readerFontSizes().first().text, u"字号： 9"_qs);
    }

    void wrongWordIsBoldItalicStruckWithoutUnderline()
    {
        // Entry 1 of both style tables is the wrong-word style, and both must use 14 points.
        for (const TextStyle &s : {readerStyles().at(1), exerciseStyles().at(1)}) {
            QVERIFY(s.bold && s.italic && s.strikethrough && !s.underline);
            QCOMPARE(s.points, 14);
        }
    }

    void insertDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Month and day are written with no leading zero; the second row shows that two-digit
        // values are kept whole.
        QTest::newRow("no leading zeros") << QDate(2003, 5, 7) << u"2003年5月7日"_qs;
        QTest::newRow("two digits") << QDate(2026, 12, 16) << u"2026年12月16日"_qs;
    }

    void insertDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(insertDateText(date), text);
    }
};

QTEST_GUILESS_MAIN(TextStyleTablesTest)
#include "text_style_tables_test.moc"

/*
 * Tests the demo course builder's source parser and its audio layout. parseDemoSource turns
 * course, lesson, note and "English | Chinese" sentence lines into a DemoSource. On a fault it
 * returns false with a message that starts with the offending line. layoutLessonAudio places
 * 16-bit sentence clips on one timeline whose starts fall on whole tenths of a second.
 */
#include "core/demo/demo_builder.h"
#include "core/demo/demo_source.h"

#include <QTest>

using namespace lirra;

class DemoBuilderTest : public QObject {
    Q_OBJECT
private slots:
    void parsesLessonsNotesAndSentences()
    {
        DemoSource source;
        QString error;
        // Comment lines, CRLF endings and blank lines are all accepted, and the space after the
        // bar is optional, as the second lesson's sentence shows.
        QVERIFY2(parseDemoSource(QStringLiteral("# a comment\r\ncourse demo\n\nlesson 第1课\nnote 注意。\n"
                                                "Good morning to you. | 早上好。\n"
                                                "lesson two\nSee you later, Tom. |再见，汤姆。\n"),
                                 &source, &error),
                 qPrintable(error));
        QCOMPARE(source.courseName, QStringLiteral("demo"));
        QCOMPARE(source.lessons.size(), 2);
        QCOMPARE(source.lessons[0].name, QStringLiteral("第1课"));
        QCOMPARE(source.lessons[0].note, QStringLiteral("注意。"));
        // text() joins the English and Chinese parts with nothing between them.
        QCOMPARE(source.lessons[0].sentences[0].text(), QStringLiteral("Good morning to you.早上好。"));
        QCOMPARE(source.lessons[0].sentences[0].line, 6);
        QCOMPARE(source.lessons[1].sentences[0].english, QStringLiteral("See you later, Tom."));
        QCOMPARE(source.sentenceCount(), 2);
    }

    void refusesAFaultNamingItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString head = QStringLiteral("course demo\nlesson one\n");
        QTest::newRow("too short to be listed") << head + "Hi, Tom. | 你好\n" << "line 3: the sentence is 10 characters long";
        QTest::newRow("curly apostrophe") << head + "It\u2019s a fine day. | 天气很好。\n" << "line 3: the English part holds a character that is not plain ASCII (U+2019)";
        QTest::newRow("Chinese inside the English") << head + "A fine day，indeed. | 天气很好。\n" << "line 3: the English part holds";
        QTest::newRow("no Chinese") << head + "A fine day today. |\n" << "line 3: the Chinese translation is missing";
        QTest::newRow("no bar") << head + "A fine day today.\n" << "line 3: neither a keyword";
        QTest::newRow("English translation") << head + "A fine day today. | nice\n" << "line 3: the Chinese translation does not start";
        QTest::newRow("quote before the Chinese") << head + "He said \"hello\" | 他说你好。\n" << "line 3: the English part ends with '\"'";
        QTest::newRow("mark bracket") << head + "A fine day today. | 【天气】很好。\n" << "line 3: the Chinese translation holds a mark bracket";
        QTest::newRow("dot in lesson name") << "course demo\nlesson one.two\n" << "line 2: the lesson name";
        QTest::newRow("course after media") << "course zoo\n" << "line 1: the course name";
        QTest::newRow("sentence before lesson") << "course demo\nA fine day today. | 天气很好。\n" << "line 2: a sentence before";
        QTest::newRow("no course") << "lesson one\nA fine day today. | 天气很好。\n" << "line 3: no course name";
        // An empty lesson is reported without a line number.
        QTest::newRow("empty lesson") << "course demo\nlesson one\n" << "lesson \"one\" has no sentence";
    }
    void refusesAFaultNamingItsLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        DemoSource source;
        QString why;
        QVERIFY(!parseDemoSource(text, &source, &why));
        // Only the start of the message is compared, so a row may give just a prefix of it.
        QVERIFY2(why.startsWith(error), qPrintable(why));
    }

    // Segments are padded to whole tenths; the silence around every start is as long as asked.
    void laysSentencesOnWholeTenths()
    {
        constexpr int RateHz = 22050;
        // The three clips are 1000, 2205 and 1 samples long, at two bytes each. At 22050 Hz one
        // tenth is 2205 samples, and the timing gives 4410 samples of silence before each clip and
        // 8820 after it.
        const QList<QByteArray> speech{QByteArray(1000 * 2, '\x7f'), QByteArray(2205 * 2, '\x7f'), QByteArray(1 * 2, '\x7f')};
        const LessonAudio audio = layoutLessonAudio(speech, RateHz, DemoTiming{200, 400});
        // 4410 + 1000 + 8820 = 14230 → 15435 (7 tenths); 4410 + 2205 + 8820 = 15435 (7 tenths).
        QCOMPARE(audio.startTenths, (QList<qint64>{0, 7, 14}));
        // Every segment is padded to whole tenths, so the total sample count is a multiple of
        // 2205.
        const qint64 samples = audio.pcm.size() / 2;
        QCOMPARE(samples % 2205, 0);
        const auto *pcm = reinterpret_cast<const qint16 *>(audio.pcm.constData());
        for (qint64 start : audio.startTenths) {
            const qint64 first = start * 2205;
            for (qint64 i = first; i < first + 4410; ++i)
                QCOMPARE(pcm[i], qint16(0));
            // The first sample after the leading silence is the clip's own non-zero sample, which
            // shows the silence is exactly 4410 samples and no longer.
            QVERIFY(pcm[first + 4410] != 0);
        }
        // The last clip gives 4410 + 1 + 8820 = 13231 samples, which pads up to 7 tenths (15435).
        // At least the final 8820 samples must be silent.
        for (qint64 i = samples - 8820; i < samples; ++i)
            QCOMPARE(pcm[i], qint16(0));
    }
};

QTEST_GUILESS_MAIN(DemoBuilderTest)
#include "demo_builder_test.moc"

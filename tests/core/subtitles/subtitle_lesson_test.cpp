/*
 * Tests the conversion between subtitle cues and lessons of a TextLibrary. appendSubtitleLesson
 * writes a lesson into node 0, with time marks such as 【000:012】 in its rich text, and it adds one
 * node per mark, each captioned with that mark. cuesOfLesson turns a lesson back into cues, and
 * cuesOfCourseLesson does the same for a list of CourseRecords. The round-trip test checks that
 * SRT or LRC files written from a lesson rebuild the same marks and sentences and then write the
 * same bytes.
 */
#include "core/subtitles/course_subtitles.h"
#include "core/subtitles/subtitle_file.h"
#include "core/subtitles/subtitle_lesson.h"

#include "core/richtext/rtf_plain_text.h"

#include <QtTest>

using namespace lirra;

Q_DECLARE_METATYPE(SubtitleFormat)

namespace {

// Builds a fresh library holding one lesson made from the cues, and aborts the test if
// appendSubtitleLesson reports failure.
TextLibrary libraryOf(const QList<SubtitleCue> &cues, const QString &media = QStringLiteral("/m/a.mp3"))
{
    TextLibrary library;
    if (!appendSubtitleLesson(library.content(), media, cues))
        qFatal("no room");
    return library;
}

// Node 0 is the lesson itself, so mark captions are read from node 1 onward.
QStringList markCaptions(const TextLibrary &library)
{
    QStringList captions;
    for (qsizetype p = 1; p < library.nodeCount(); ++p)
        captions << library.node(p).captionText();
    return captions;
}

// Each mark with the sentence the lesson text gives it.
QStringList sentences(const TextLibrary &library)
{
    // markSentence finds, in the lesson's plain text, the sentence belonging to each caption.
    const QString text = plainTextOfRtf(library.node(0).richTextString());
    QStringList out;
    for (const QString &caption : markCaptions(library))
        out << caption + QLatin1Char('=') + markSentence(text, caption);
    return out;
}

} // namespace

class SubtitleLessonTest : public QObject {
    Q_OBJECT
private slots:
    void makesALessonFromCues();
    void cutsCuesFromALesson();
    void roundTripsTrickyTexts_data();
    void roundTripsTrickyTexts();
    void exportsACourseLesson();
};

void SubtitleLessonTest::makesALessonFromCues()
{
    // Unsorted; 1250 ms rounds to the even tenth 12, and 1160 ms to 12 too: one mark, both texts.
    const TextLibrary library = libraryOf({{3050, -1, QStringLiteral("Third"), 0},
                                           {1250, -1, QStringLiteral("First"), 0},
                                           {1160, -1, QStringLiteral("Also first\nin two lines"), 0}});
    // Marks are sorted, and a 000:000 mark is added even though no cue starts at 0. For example,
    // 3050 ms becomes 000:030.
    QCOMPARE(markCaptions(library), (QStringList{"000:000", "000:012", "000:030"}));
    QCOMPARE(library.parentOf(3), 0);
    // Texts sharing a mark are ordered by their times: 1160 comes before 1250, whatever the input
    // order. The text ends with a blank line and a <备注> section.
    QCOMPARE(plainTextOfRtf(library.node(0).richTextString()),
             QStringLiteral("【000:000】\r\n【000:012】Also first\r\nin two lines\r\nFirst\r\n【000:030】Third\r\n\r\n<备注>\r\n"));
    // A cue at 0 is the lesson start.
    QCOMPARE(markCaptions(libraryOf({{40, -1, QStringLiteral("x"), 0}})), QStringList{"000:000"});
}

void SubtitleLessonTest::cutsCuesFromALesson()
{
    TextLibrary library = libraryOf({{0, -1, QString(), 0}, {2000, -1, QStringLiteral("a"), 0}, {4500, -1, QStringLiteral("b"), 0}});
    // A mark moved in the text by hand, text in the note and a stray bracket stay where they belong.
    library.node(0).setRichTextString(QStringLiteral("【000:045】b【注】\v more\r\n【000:020】 a \r\n【000:000】\r\n<备注>【000:045】note"));
    // The empty 000:000 mark gives no cue, and the order of marks in the text does not matter.
    // Spaces around a text are trimmed, \v becomes a line break, and text after <备注> is ignored.
    // Each cue ends where the next begins, and the last lasts 5000 ms: 4500 + 5000 = 9500.
    const QList<SubtitleCue> expected{{2000, 4500, QStringLiteral("a"), 0},
                                      {4500, 9500, QStringLiteral("b【注】\nmore"), 0}};
    QCOMPARE(cuesOfLesson(library, 0), expected);
    // Node 2 is a mark node, and asking for it gives the same last cue as asking for the lesson.
    QCOMPARE(cuesOfLesson(library, 2).last().endMs, 9500);
    // A given end of 60000 after the last start ends the last cue there. 3000 is earlier than that
    // start, so the 5000 ms default is used instead.
    QCOMPARE(cuesOfLesson(library, 0, 60000).last().endMs, 60000);
    QCOMPARE(cuesOfLesson(library, 0, 3000).last().endMs, 9500);
    // A node index beyond the library gives no cues.
    QVERIFY(cuesOfLesson(library, 7).isEmpty());
}

void SubtitleLessonTest::roundTripsTrickyTexts_data()
{
    QTest::addColumn<SubtitleFormat>("format");
    QTest::newRow("srt") << SubtitleFormat::Srt;
    QTest::newRow("lrc") << SubtitleFormat::Lrc;
}

void SubtitleLessonTest::roundTripsTrickyTexts()
{
    QFETCH(SubtitleFormat, format);
    // Longer than a hundred characters, with Chinese text and both kinds of curly quotes.
    const QString longText = QStringLiteral("A cue longer than a hundred characters, ").repeated(4)
                             + QStringLiteral("还有中文，“引号”和‘单引号’。");
    const TextLibrary lesson = libraryOf({{0, -1, QStringLiteral("\"Quoted,\" she said — 'single' too."), 0},
                                          {1500, -1, QStringLiteral("你好，世界！"), 0},
                                          {3200, -1, QString(), 0},
                                          {3300, -1, longText, 0},
                                          {65400, -1, QStringLiteral("Two\nlines [x] <备> 【a】"), 0}});
    QString error;
    // The last cue is given 70000 as its end, so its length is fixed in both formats.
    const QByteArray file = writeSubtitles(cuesOfLesson(lesson, 0, 70000), format);
    const auto cues = parseSubtitles(*decodeSubtitleText(file, &error), format, &error);
    QVERIFY2(cues, qPrintable(error));
    const TextLibrary again = libraryOf(*cues);
    // Rebuilding from the parsed file must give the same marks and the same sentences for each
    // mark.
    QCOMPARE(markCaptions(again), markCaptions(lesson));
    QCOMPARE(sentences(again), sentences(lesson));
    // And once more from the file: the same bytes.
    QCOMPARE(writeSubtitles(cuesOfLesson(again, 0, 70000), format), file);
}

void SubtitleLessonTest::exportsACourseLesson()
{
    // state defaults to 1; the deleted record is given state 0.
    const auto record = [](qint32 kind, const QString &label, const QString &body, qint32 state = 1) {
        CourseRecord r;
        r.kind = kind;
        r.state = state;
        r.setLabelText(label);
        r.setBodyText(body);
        return r;
    };
    // Labels are times in tenths of a second: "5" gives 500 ms and "81" gives 8100 ms.
    const QList<CourseRecord> records{
        record(CourseRecord::KindLessonHeader, QStringLiteral("one.mp3"), QString()),
        record(1, QStringLiteral("5"), QStringLiteral("Good morning, Tom. 早上好，汤姆。")),
        record(1, QStringLiteral("32"), QStringLiteral("This one was deleted."), 0),
        record(1, QStringLiteral("60"), QStringLiteral("short")),
        record(1, QStringLiteral("81"), QStringLiteral("Only English here.")),
        record(CourseRecord::KindLessonHeader, QStringLiteral("two.mp3"), QString()),
        record(1, QStringLiteral("0"), QStringLiteral("Second lesson sentence.")),
    };
    // The English and Chinese halves of a body go on separate lines. The first cue ends at 3200,
    // the label of the state-0 record, which gives no cue itself. The last cue ends 5000 ms after
    // its start unless an end is given.
    const QList<SubtitleCue> expected{{500, 3200, QStringLiteral("Good morning, Tom.\n早上好，汤姆。"), 0},
                                      {8100, 13100, QStringLiteral("Only English here."), 0}};
    QCOMPARE(cuesOfCourseLesson(records, 1), expected);
    QCOMPARE(cuesOfCourseLesson(records, 1, 20000).last().endMs, 20000);
    // An index inside the second lesson gives that lesson's single cue.
    QCOMPARE(cuesOfCourseLesson(records, 6).size(), 1);
    QVERIFY(cuesOfCourseLesson(records, 3).isEmpty());
    QVERIFY(cuesOfCourseLesson(records, 99).isEmpty());
}

QTEST_GUILESS_MAIN(SubtitleLessonTest)
#include "subtitle_lesson_test.moc"

/*
 * Checks how times found for a lesson's script sentences become marks in its RTF text and mark
 * nodes in a library. Each data row builds an RTF lesson with lessonOf and cuts it with
 * cutScriptSentences. It pairs each sentence with an AlignedSentence from at(), then compares what
 * alignedLessonText returns: the marked text, its captions and the indexes of sentences left
 * unmarked. The second test passes such a result to applyAlignedLesson on a library of two
 * lessons.
 */
#include "core/repeater/aligned_lesson.h"

#include "core/repeater/lesson_rtf.h"
#include "core/repeater/tree_operations.h"
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"

#include <QtTest>

using namespace lirra;

namespace {

// A lesson text of plain lines, no marks.
QString lessonOf(const QString &lines)
{
    // Cleared first so the document holds exactly one paragraph per given line and nothing else.
    RichDocument document;
    document.paragraphs.clear();
    for (const QString &line : lines.split(u'\n')) {
        RichParagraph p;
        // Every line is bold so the check at the end can tell the text's own format from the
        // inserted mark's, which is not bold.
        TextFormat bold;
        bold.bold = true;
        p.appendText(line, bold);
        document.paragraphs << p;
    }
    // Returned as RTF because alignedLessonText takes and gives RTF text, not a RichDocument.
    return writeRtf(document);
}

// Only the start time shapes the marks below; the 500 ms length is fixed, and low flags the
// sentence as one of low confidence.
AlignedSentence at(qint64 startMs, bool low = false)
{
    AlignedSentence s;
    s.startMs = startMs;
    s.endMs = startMs + 500;
    s.lowConfidence = low;
    return s;
}

} // namespace

class AlignedLessonTest : public QObject {
    Q_OBJECT
private slots:
    void marksGoBeforeTheirSentences_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QList<AlignedSentence>>("aligned");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<qsizetype>>("unmarked");
        // There are three script sentences, since the Chinese line is not cut as one. The lesson
        // start 000:000 comes first, then 520 ms shows as 000:005, 2049 ms as 000:020 and 3950 ms,
        // 39.5 tenths, as 000:040. Each mark goes in front of its sentence, even mid-line before
        // See you.
        QTest::newRow("each sentence, the lesson start first")
            << u"Hi there.\n你好。\nBye. See you."_qs << QList<AlignedSentence>{at(520), at(2049), at(3950)}
            << u"【000:000】【000:005】Hi there.\r\n你好。\r\n【000:020】Bye. 【000:040】See you."_qs
            << QStringList{u"000:000"_qs, u"000:005"_qs, u"000:020"_qs, u"000:040"_qs} << QList<qsizetype>{};
        // 30 ms falls in tenth 0, the same as the lesson start, so one 000:000 serves both.
        QTest::newRow("a first sentence at 0 is the lesson start")
            << u"Hi.\nBye."_qs << QList<AlignedSentence>{at(30), at(1000)}
            << u"【000:000】Hi.\r\n【000:010】Bye."_qs << QStringList{u"000:000"_qs, u"000:010"_qs}
            << QList<qsizetype>{};
        // Shorter than the shortest sentence the repeater makes: no sentence of its own.
        QTest::newRow("a lead-in under 0.3 s belongs to the first sentence")
            << u"Hi.\nBye."_qs << QList<AlignedSentence>{at(240), at(1000)}
            << u"【000:000】Hi.\r\n【000:010】Bye."_qs << QStringList{u"000:000"_qs, u"000:010"_qs}
            << QList<qsizetype>{};
        // 1000 ms and 1040 ms both fall in tenth 10, so sentence 1 would repeat 000:010; it is
        // listed in unmarked instead and its text carries no mark.
        QTest::newRow("two on one tenth: the later gets none")
            << u"One.\nTwo.\nThree."_qs << QList<AlignedSentence>{at(1000), at(1040), at(2000)}
            << u"【000:000】【000:010】One.\r\nTwo.\r\n【000:020】Three."_qs
            << QStringList{u"000:000"_qs, u"000:010"_qs, u"000:020"_qs} << QList<qsizetype>{1};
        // Sentence 1 is low-confidence, so it gets no mark and shows up in unmarked, while Three.
        // is still marked 000:020.
        QTest::newRow("a left-out sentence gives its mark to the next")
            << u"One.\nTwo.\nThree."_qs << QList<AlignedSentence>{at(1000), at(2000, true), at(2000)}
            << u"【000:000】【000:010】One.\r\nTwo.\r\n【000:020】Three."_qs
            << QStringList{u"000:000"_qs, u"000:010"_qs, u"000:020"_qs} << QList<qsizetype>{1};
    }
    void marksGoBeforeTheirSentences()
    {
        QFETCH(QString, lines);
        QFETCH(QList<AlignedSentence>, aligned);
        QFETCH(QString, text);
        QFETCH(QStringList, captions);
        QFETCH(QList<qsizetype>, unmarked);
        const QString rtf = lessonOf(lines);
        const QList<ScriptSentence> sentences = cutScriptSentences(readRtf(rtf).plainText());
        // Keeps each row consistent: its aligned list must hold one entry per cut sentence.
        QCOMPARE(sentences.size(), aligned.size());
        const AlignedLessonText result = alignedLessonText(rtf, sentences, aligned);
        const RichDocument document = readRtf(result.rtf);
        // Paragraph breaks read back as \r\n in the plain text, which is why the expected texts
        // use them.
        QCOMPARE(document.plainText(), text);
        QCOMPARE(result.captions, captions);
        QCOMPARE(result.unmarked, unmarked);
        // Marks in the look of a written mark, the text keeps its own.
        const RichInline &first = document.paragraphs.first().inlines.first();
        // The first inline is the lesson-start mark: blue, 18 half-points (9 pt), not bold.
        QCOMPARE(first.format.color, std::optional<RgbColor>(RgbColor{0, 0, 255}));
        QCOMPARE(first.format.halfPoints, 18);
        QVERIFY(!first.format.bold);
        QVERIFY(document.paragraphs.first().inlines.last().format.bold);
    }

    // Old marks leave the text; the lesson's mark nodes become the new captions.
    void replacesTheLessonsMarks()
    {
        LibraryContent content;
        // Lesson a starts with one old mark, 000:050, which the new marks must replace.
        QVERIFY(appendLesson(content, u"a.mp3"_qs, lessonTextRtf({{0, u"Hi.\nBye."_qs}}), {u"000:050"_qs}));
        QVERIFY(appendLesson(content, u"b.mp3"_qs, lessonTextRtf({{0, u"Other."_qs}})));
        const QString rtf = content.nodes.at(0).richTextString();
        const QList<ScriptSentence> sentences = cutScriptSentences(readRtf(rtf).plainText());
        // 0 ms gives the lesson start 000:000 and 1500 ms gives 000:015.
        const AlignedLessonText text = alignedLessonText(rtf, sentences, {at(0), at(1500)});
        // 27 characters are exactly the two marked lines: 9 for each mark plus Hi., the \r\n and
        // Bye.
        QCOMPARE(readRtf(text.rtf).plainText().left(27), u"【000:000】Hi.\r\n【000:015】Bye."_qs);
        // The result is the position of the lesson that was changed, here node 0.
        QCOMPARE(applyAlignedLesson(content, 0, text), std::optional<qsizetype>(0));
        QCOMPARE(content.nodeCount(), 5);
        // Nodes 1 and 2 now hold the new captions, followed by lesson b at node 3.
        QCOMPARE(content.nodes.at(1).captionText(), u"000:000"_qs);
        QCOMPARE(content.nodes.at(2).captionText(), u"000:015"_qs);
        QCOMPARE(content.nodes.at(3).captionText(), u"b.mp3"_qs);
        // The lesson node's text is the marked RTF exactly as alignedLessonText gave it.
        QCOMPARE(content.nodes.at(0).richTextString(), text.rtf);
        QVERIFY(!applyAlignedLesson(content, 1, text)); // a mark node is no lesson
    }
};

QTEST_GUILESS_MAIN(AlignedLessonTest)
#include "aligned_lesson_test.moc"

/*
 * Builds a RichDocument paragraph by paragraph from the sentences and serialises it with writeRtf.
 */
#include "core/repeater/lesson_rtf.h"

#include "core/common/song_ti.h"
#include "core/common/time_caption.h"
#include "core/richtext/rich_document.h"
#include "core/richtext/rtf_writer.h"

namespace lirra {

namespace {
constexpr int MarkHalfPoints = 18; // 9 pt
constexpr int TextHalfPoints = 24; // 12 pt
} // namespace

QString lessonTextRtf(const QList<LessonSentence> &sentences, const QString &note)
{
    TextFormat markFormat;
    markFormat.fontName = SongTi;
    markFormat.halfPoints = MarkHalfPoints;
    markFormat.color = RgbColor{0, 0, 255};
    TextFormat textFormat;
    textFormat.fontName = SongTi;
    textFormat.halfPoints = TextHalfPoints;
    RichDocument document;
    // The document is cleared first, so it holds only the paragraphs appended below.
    document.paragraphs.clear();
    for (const LessonSentence &sentence : sentences) {
        // A sentence "a\nb" gives two paragraphs: the mark then "a", and then "b" alone. An empty
        // line gives an empty paragraph, and an empty first line leaves the mark on its own.
        const QStringList lines = sentence.text.split(QLatin1Char('\n'));
        RichParagraph first;
        first.appendText(markText(captionFromTenths(sentence.tenths)), markFormat);
        if (!lines.first().isEmpty())
            first.appendText(lines.first(), textFormat);
        document.paragraphs.append(first);
        for (qsizetype l = 1; l < lines.size(); ++l) {
            RichParagraph p;
            if (!lines[l].isEmpty())
                p.appendText(lines[l], textFormat);
            document.paragraphs.append(p);
        }
    }
    // Three closing paragraphs follow: an empty one, "<备注>", and the note, which stays empty when
    // none is passed.
    for (const QString &line : {QString(), QStringLiteral("<备注>"), note}) {
        RichParagraph p;
        if (!line.isEmpty())
            p.appendText(line, textFormat);
        document.paragraphs.append(p);
    }
    return writeRtf(document);
}

} // namespace lirra

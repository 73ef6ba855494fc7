/*
 * Rebuilds a rich document with time marks inserted at plain-text positions, and can drop the
 * marks already in it. Positions count over the original text: each text character and each
 * non-text inline counts as one, and each paragraph break as two. Characters removed as old marks
 * therefore still advance the position.
 */
#include "core/repeater/placed_marks.h"

#include "core/common/time_caption.h"
#include "core/repeater/time_marks.h"

namespace lirra {

namespace {

TextFormat markFormatOver(TextFormat format)
{
    // A mark keeps the font and other attributes of the text around it, but is always blue, 9 pt
    // and not bold.
    format.color = RgbColor{0, 0, 255};
    format.halfPoints = 18; // 9 pt
    format.bold = false;
    return format;
}

} // namespace

RichDocument withPlacedMarks(const RichDocument &document, const QList<PlacedMark> &marks, bool removeOldMarks)
{
    const QString plain = document.plainText();
    std::vector<bool> removed(std::size_t(plain.size()), false);
    if (removeOldMarks) {
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (plain[i] == u'【') {
                // Only a mark that starts at i is cut, all MarkLength characters of it; the scan
                // then resumes after that mark.
                if (const auto mark = markCovering(plain, i); mark && *mark == i) {
                    std::fill(removed.begin() + i, removed.begin() + i + MarkLength, true);
                    i += MarkLength - 1;
                }
            }
        }
    }

    RichDocument result;
    result.paragraphs.clear();
    qsizetype next = 0; // the next mark to place
    qsizetype position = 0;
    for (const RichParagraph &paragraph : document.paragraphs) {
        RichParagraph out;
        out.alignment = paragraph.alignment;
        const qsizetype paragraphEnd = position + paragraph.plainText().size();
        const auto placeUpTo = [&](qsizetype at, const TextFormat &format) {
            // next only advances, so marks are placed in list order, each at the first point
            // reached at or after its position.
            while (next < marks.size() && marks[next].position <= at) {
                out.appendText(markText(marks[next].caption), markFormatOver(format));
                ++next;
            }
        };
        TextFormat lastFormat;
        for (const RichInline &element : paragraph.inlines) {
            lastFormat = element.format;
            if (element.kind != RichInline::Kind::Text) {
                placeUpTo(position, element.format);
                out.inlines.append(element);
                ++position;
                continue;
            }
            QString kept;
            for (QChar c : element.text) {
                // Before the character at a mark's position, the text kept so far is flushed so
                // the mark lands in between: "ab" with a mark at 1 becomes "a", the mark, then
                // "b".
                if (next < marks.size() && marks[next].position <= position) {
                    if (!kept.isEmpty())
                        out.appendText(kept, element.format);
                    kept.clear();
                    placeUpTo(position, element.format);
                }
                if (!removed[std::size_t(position)])
                    kept.append(c);
                ++position;
            }
            if (!kept.isEmpty())
                out.appendText(kept, element.format);
        }
        // Marks at the paragraph's end (or past it, before the next paragraph) go to its end.
        placeUpTo(paragraphEnd + 1, lastFormat);
        result.paragraphs.append(out);
        position = paragraphEnd + 2; // CR LF
    }
    // An empty document still yields one empty paragraph.
    if (result.paragraphs.isEmpty())
        result.paragraphs.append(RichParagraph{});
    return result;
}

} // namespace lirra

/*
 * Builds a paragraph's inline runs and flattens them back into plain text.
 */
#include "core/richtext/rich_paragraph.h"

namespace lirra {

// Empty text adds nothing, so no empty runs appear; a picture or object as the last element stops
// merging, so text after it starts a new run.
void RichParagraph::appendText(QStringView text, const TextFormat &format)
{
    if (text.isEmpty())
        return;
    if (!inlines.isEmpty() && inlines.last().kind == RichInline::Kind::Text
        && inlines.last().format == format) {
        inlines.last().text.append(text);
        return;
    }
    RichInline run;
    run.text = text.toString();
    run.format = format;
    inlines.append(std::move(run));
}

QString RichParagraph::plainText() const
{
    QString out;
    // Each picture or object adds exactly one U+FFFC, so offsets in the plain text count it as one
    // character.
    for (const RichInline &item : inlines) {
        if (item.kind == RichInline::Kind::Text)
            out += item.text;
        else
            out += QChar(RichInline::ObjectCharacter);
    }
    return out;
}

} // namespace lirra

/*
 * Gives a new document its one empty paragraph, and builds the plain text by putting CR LF between
 * paragraphs, never after the last.
 */
#include "core/richtext/rich_document.h"

namespace lirra {

RichDocument::RichDocument() : paragraphs(1) {}

QString RichDocument::plainText() const
{
    QString out;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            out += QLatin1String("\r\n");
        out += paragraphs[i].plainText();
    }
    return out;
}

} // namespace lirra

#pragma once
// A rich text: a sequence of paragraphs. It always holds at least one (possibly empty) paragraph.

#include "core/richtext/rich_paragraph.h"

#include <QList>

namespace lirra {

class RichDocument {
public:
    RichDocument();

    QList<RichParagraph> paragraphs;

    // The text as the rich-text box gives it: the paragraphs' texts joined by CR LF; a picture or
    // an object is the one character U+FFFC.
    QString plainText() const;

    friend bool operator==(const RichDocument &, const RichDocument &) = default;
};

} // namespace lirra

#pragma once
// A paragraph of rich text: its alignment and its inline elements.

#include "core/richtext/rich_inline.h"

#include <QList>

namespace lirra {

struct RichParagraph {
    enum class Alignment { Left, Center, Right, Justify };

    Alignment alignment = Alignment::Left;
    QList<RichInline> inlines;

    // Appends text in the given format, joining it to the last run when that has the same format.
    void appendText(QStringView text, const TextFormat &format);
    QString plainText() const;

    friend bool operator==(const RichParagraph &, const RichParagraph &) = default;
};

} // namespace lirra

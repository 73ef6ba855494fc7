#pragma once
// Writing a lesson's time marks into its rich text at once: every existing mark taken out, and a
// new mark "【caption】" put before each given character, in the look of a mark the program writes
// (blue, 9 points, not bold, in the font of the text it stands before).

#include "core/richtext/rich_document.h"

#include <QList>
#include <QString>

namespace lirra {

struct PlacedMark {
    qsizetype position = 0; // in the plain text as it was (old marks included), CR LF between paragraphs
    QString caption;        // mmm:sst
};

// marks ascending by position; a position past the end of a paragraph goes to its end. Old marks
// are taken out when removeOldMarks is set (a new mark never lands inside one).
RichDocument withPlacedMarks(const RichDocument &document, const QList<PlacedMark> &marks, bool removeOldMarks);

} // namespace lirra

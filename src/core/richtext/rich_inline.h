#pragma once
// One element of a paragraph: a run of equally formatted text, a picture or an embedded object.
// Pictures and objects count as one character (U+FFFC) in the plain text.

#include "core/richtext/rich_object.h"
#include "core/richtext/rich_picture.h"
#include "core/richtext/text_format.h"

#include <QString>

namespace lirra {

struct RichInline {
    enum class Kind { Text, Picture, Object };
    static constexpr char16_t ObjectCharacter = u'\uFFFC';

    Kind kind = Kind::Text;
    // Text: the characters, with '\t' for a tab and '\v' for a line break inside the paragraph.
    QString text;
    TextFormat format; // for pictures and objects: the format in effect where they stand
    RichPicture picture;
    RichObject object;

    friend bool operator==(const RichInline &, const RichInline &) = default;
};

} // namespace lirra

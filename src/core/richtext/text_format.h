#pragma once
// Character attributes of a run of rich text.

#include "core/richtext/rgb_color.h"

#include <QString>

#include <optional>

namespace lirra {

struct TextFormat {
    // RTF's default size when a text names none: 12 points.
    static constexpr int DefaultHalfPoints = 24;

    QString fontName;              // empty: the document's default font
    int halfPoints = DefaultHalfPoints; // size in half points (18 = 9 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<RgbColor> color; // absent: the automatic (default) text colour

    friend bool operator==(const TextFormat &, const TextFormat &) = default;
};

} // namespace lirra

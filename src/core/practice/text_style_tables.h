#pragma once
// The fixed tables of the rich-text menus: the study styles, colours and sizes of the repeater
// reader's format menu and of the learner's exercise menu (two tables on purpose: their
// "错词" and "浅蓝" differ), the editor's colour palette and the insert-date text.

#include "core/repeater/font_menus.h"
#include "core/richtext/rgb_color.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace lirra {

// A study style: every attribute it sets.
struct TextStyle {
    QString caption;
    bool bold = false;
    RgbColor color;
    int points = 9;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

struct NamedColor {
    QString caption;
    RgbColor color;
};

// The repeater editor's sixteen swatches, numbered 1 to 16 (index 0 is swatch 1).
const std::array<RgbColor, 16> &paletteColors();
// The highlight frame behind the swatch under the pointer.
inline constexpr RgbColor PaletteFrameColor{0, 0, 128};
inline const QString CustomColorCaption = QStringLiteral("自定义颜色>>");
// The colour dialog's preset, stored as 0x00BBGGRR = 12345678.
inline constexpr RgbColor CustomColorPreset{78, 97, 188};

// The reader's "复读框格式化" menu: "　生　词", "　错　词", "　注　释", "　课　文".
const QList<TextStyle> &readerStyles();
// Its colour sub-menu: the palette's colours, captions padded like the other items ("　黑　色").
const QList<NamedColor> &readerColors();
// Its size sub-menu: 9 to 72 points without 48.
const QList<FontSizeItem> &readerFontSizes();

// The learner's "习题格式" menu: "生词", "错词", "注释", "课文".
const QList<TextStyle> &exerciseStyles();
const QList<NamedColor> &exerciseColors();
// Its size sub-menu: the editor toolbar's eleven sizes.
inline const QList<FontSizeItem> &exerciseFontSizes() { return editorFontSizes(); }

// Year, "年", month, "月", day, "日" without leading zeros: 2003年5月7日.
QString insertDateText(const QDate &date);

} // namespace lirra

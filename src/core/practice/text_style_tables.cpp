/*
 * Builds the fixed menu tables as function-local statics, so each is made once on its first call
 * and handed out by reference. Both colour lists take the sixteen names and the palette array,
 * matched by index. The reader list pads every caption with ideographic spaces and its size list
 * drops 48 points. The exercise list keeps plain names, pads only index 0 with one trailing space,
 * and replaces index 14 with pure cyan.
 */
#include "core/practice/text_style_tables.h"

namespace lirra {

namespace {

// Indexed in step with paletteColors(): name i captions palette colour i in both colour lists
// built below.
const char16_t *const ColorNames[16] = {u"黑色", u"深红", u"绿色", u"橄榄", u"藏青", u"紫色", u"青色", u"灰色",
                                        u"银灰", u"红色", u"浅绿", u"黄色", u"蓝色", u"紫红", u"浅蓝", u"白色"};

// "　黑　色": an ideographic space before each of the two characters.
QString paddedCaption(QStringView name)
{
    QString padded;
    // Puts U+3000 before every character, so a two-character name becomes four characters, and an
    // empty name stays empty.
    for (QChar c : name) {
        padded += QChar(0x3000);
        padded += c;
    }
    return padded;
}

} // namespace

const std::array<RgbColor, 16> &paletteColors()
{
    // A function-local static gives one shared array, built on first use, whose reference stays
    // valid for the rest of the program.
    static const std::array<RgbColor, 16> colors{{
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
        {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {128, 255, 255},
        {255, 255, 255},
    }};
    return colors;
}

const QList<TextStyle> &readerStyles()
{
    // Fields follow TextStyle's order: caption, bold, colour, points, italic, underline,
    // strikethrough. The wrong-word style here takes palette index 5, while exerciseStyles()
    // spells out its own {150, 0, 0}.
    static const QList<TextStyle> styles{
        {QStringLiteral("　生　词"), true, {255, 0, 0}, 14, false, true, false},
        {QStringLiteral("　错　词"), true, paletteColors()[5], 14, true, false, true},
        {QStringLiteral("　注　释"), false, {0, 100, 0}, 9, true, false, false},
        {QStringLiteral("　课　文"), false, {0, 0, 0}, 9, false, false, false},
    };
    return styles;
}

const QList<NamedColor> &readerColors()
{
    static const QList<NamedColor> colors = [] {
        QList<NamedColor> list;
        for (int i = 0; i < 16; ++i)
            list.append({paddedCaption(QStringView(ColorNames[i])), paletteColors()[size_t(i)]});
        return list;
    }();
    return colors;
}

const QList<FontSizeItem> &readerFontSizes()
{
    static const QList<FontSizeItem> sizes = [] {
        QList<FontSizeItem> list;
        for (const FontSizeItem &item : editorFontSizes()) {
            // Filters by point value, so any 48-point entry of the editor list is left out and the
            // rest keep their order.
            if (item.points != 48)
                list.append(item);
        }
        return list;
    }();
    return sizes;
}

const QList<TextStyle> &exerciseStyles()
{
    static const QList<TextStyle> styles{
        {QStringLiteral("生词"), true, {255, 0, 0}, 14, false, true, false},
        {QStringLiteral("错词"), true, {150, 0, 0}, 14, true, false, true},
        {QStringLiteral("注释"), false, {0, 100, 0}, 9, true, false, false},
        {QStringLiteral("课文"), false, {0, 0, 0}, 9, false, false, false},
    };
    return styles;
}

const QList<NamedColor> &exerciseColors()
{
    static const QList<NamedColor> colors = [] {
        QList<NamedColor> list;
        for (int i = 0; i < 16; ++i) {
            RgbColor color = paletteColors()[size_t(i)];
            // Index 14 is the only one that differs from the palette: {0, 255, 255} instead of
            // {128, 255, 255}.
            if (i == 14)
                color = {0, 255, 255};
            list.append({QString::fromUtf16(ColorNames[i]) + (i == 0 ? QStringLiteral("　") : QString()), color});
        }
        return list;
    }();
    return colors;
}

QString insertDateText(const QDate &date)
{
    // Each chained arg() fills the lowest-numbered remaining marker, so year, month and day go in
    // that order as unpadded numbers.
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace lirra

/*
 * Sorts installed font families into the Chinese and English menus, and builds the size list once.
 */
#include "core/repeater/font_menus.h"

#include "core/common/code_page.h"

namespace lirra {

FontMenus splitFontMenus(const QStringList &families, const QStringList &chineseFamilies)
{
    FontMenus menus;
    for (const QString &name : families) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || trimmed.front() == QLatin1Char('@'))
            continue;
        // The double-byte test looks at the trimmed name, but the chineseFamilies lookup and the
        // stored entry use the name as given.
        if (isDoubleByte(trimmed.front()) || chineseFamilies.contains(name))
            menus.chinese << name;
        else
            menus.english << name;
    }
    return menus;
}

const QList<FontSizeItem> &editorFontSizes()
{
    static const QList<FontSizeItem> sizes = [] {
        QList<FontSizeItem> list;
        // A field width of 2 pads one-digit sizes with a leading space.
        for (int points : {9, 10, 12, 14, 16, 18, 20, 24, 36, 48, 72})
            list.append({QStringLiteral("字号：%1").arg(points, 2), points});
        return list;
    }();
    return sizes;
}

} // namespace lirra

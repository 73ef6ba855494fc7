#include "core/repeater/font_menus.h"

#include "core/common/code_page.h"

namespace lirra {

FontMenus splitFontMenus(const QStringList &families)
{
    FontMenus menus;
    for (const QString &name : families) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (isDoubleByte(trimmed.front()))
            menus.chinese << name;
        else if (trimmed.front() != QLatin1Char('@'))
            menus.english << name;
    }
    return menus;
}

const QList<FontSizeItem> &editorFontSizes()
{
    static const QList<FontSizeItem> sizes = [] {
        QList<FontSizeItem> list;
        for (int points : {9, 10, 12, 14, 16, 18, 20, 24, 36, 48, 72})
            list.append({QStringLiteral("字号：%1").arg(points, 2), points});
        return list;
    }();
    return sizes;
}

} // namespace lirra

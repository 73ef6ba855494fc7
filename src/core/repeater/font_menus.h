#pragma once
// The editor toolbar's font and size menus.

#include <QList>
#include <QStringList>

namespace lirra {

struct FontMenus {
    QStringList chinese; // names whose trimmed form starts with a double-byte character
    QStringList english; // the others, except names starting with "@" and blank names
};

// Splits the installed fonts, in the order given; names are kept as given. Fonts named in
// chineseFamilies (those that can write Simplified Chinese) also go to the Chinese menu: on this
// platform Chinese fonts mostly have Latin names.
FontMenus splitFontMenus(const QStringList &families, const QStringList &chineseFamilies = {});

struct FontSizeItem {
    QString text; // also the item's key
    int points;
};

// The eleven sizes of the size menu, 9 to 72 points.
const QList<FontSizeItem> &editorFontSizes();

} // namespace lirra

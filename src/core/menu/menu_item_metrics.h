#pragma once
// The arithmetic of decorated pop-up menus: which image of a window's image list an item shows,
// how large an item is, where its icon, highlight and text go, and which item a typed mnemonic
// picks. Pixels; rectangles are item rectangles in the menu's coordinates.

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace lirra::menu {

// The icons are square, this many pixels a side.
inline constexpr int IconSizePixels = 16;

// The index of the image whose tag the item text starts with, ignoring case, or -1. The compared
// length starts at the text's length and only shrinks, from image to image, to each shorter tag:
// so an empty tag matches every text after it, and the order of the tags matters.
// No image list (no tags) gives -1.
int GetButtonIndex(const QStringList &tags, const QString &itemText);

// The size of an item: a separator is half the menu-bar height high and 1 wide (a menu leaves out
// an item of no width; the widest item sets the menu's width anyway); any other item
// is as high as the larger of its text and the menu-bar height, and as wide as its text plus
// 2 × the icon size − the check-mark width + 10.
QSize itemSize(bool separator, QSize textSize, int menuBarHeight, int checkMarkWidth);

// The box at the item's left that holds the icon: icon size + 2 wide, the item's height.
QRect iconBox(const QRect &item);
// The icon's top-left corner: centred in the box in whole pixels (x relative to the item's left).
QPoint iconTopLeft(const QRect &item);
// The highlighted area of a selected item: the item, from one pixel right of the icon box when
// the item has an icon.
QRect highlightRect(const QRect &item, bool hasIcon);
// Where the text goes: from the item's left + icon size + 5 to its right − (icon size + 2).
QRect textRect(const QRect &item);

// The shown text split at its first tab: the label left, the shortcut right.
struct ItemText {
    QString label;
    QString shortcut;
};
ItemText splitAtTab(const QString &text);

// What a typed character does in an open menu: the items whose text has it right after the first
// "&" (ignoring case), in menu order. One: run it. Several: keep the highlighted one selected when
// it is one of them, else select the first. None: nothing here.
struct MnemonicChoice {
    enum Action { None, Execute, Select };
    Action action = None;
    int item = -1;
};
MnemonicChoice chooseMnemonic(const QStringList &itemTexts, int highlighted, QChar typed);

} // namespace lirra::menu

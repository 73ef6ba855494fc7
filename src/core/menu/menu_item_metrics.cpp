/*
 * These are pure helpers for drawing and driving a menu. They map an item text to an image index,
 * compute item and icon geometry from the fixed 16-pixel icon size, split a label from its
 * shortcut, and pick the item a typed mnemonic selects.
 */
#include "core/menu/menu_item_metrics.h"

#include <algorithm>

namespace lirra::menu {

int GetButtonIndex(const QStringList &tags, const QString &itemText)
{
    qsizetype n = itemText.size();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const QString &tag = tags[i];
        // n never grows again. With the tags {"Open", "O"} and the text "Options", "Open" is
        // compared with "Opti" and fails, then n shrinks to 1 and "O" matches, giving index 1.
        n = std::min(n, tag.size());
        if (QStringView(tag).first(n).compare(QStringView(itemText).first(n), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QSize itemSize(bool separator, QSize textSize, int menuBarHeight, int checkMarkWidth)
{
    if (separator)
        return {1, menuBarHeight / 2};
    // For a text of 80 × 14 with a bar height of 20 and a check mark 13 wide: 80 + 32 − 13 + 10 =
    // 109 wide and 20 high.
    return {textSize.width() + 2 * IconSizePixels - checkMarkWidth + 10, std::max(textSize.height(), menuBarHeight)};
}

QRect iconBox(const QRect &item)
{
    return {item.left(), item.top(), IconSizePixels + 2, item.height()};
}

QPoint iconTopLeft(const QRect &item)
{
    // The box is 18 wide, so x is left + 9 − 8 = left + 1. An item 20 high puts y at top + 2.
    return {item.left() + (IconSizePixels + 2) / 2 - IconSizePixels / 2,
            item.top() + (item.height() - IconSizePixels) / 2};
}

QRect highlightRect(const QRect &item, bool hasIcon)
{
    QRect r = item;
    // QRect::right() is left + width − 1, so the box ends at left + 17 and the highlight starts at
    // left + 19.
    if (hasIcon)
        r.setLeft(iconBox(item).right() + 2);
    return r;
}

QRect textRect(const QRect &item)
{
    QRect r = item;
    // Text runs from left + 21 to right − 18.
    r.setLeft(item.left() + IconSizePixels + 5);
    r.setRight(item.right() - (IconSizePixels + 2));
    return r;
}

ItemText splitAtTab(const QString &text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {text, {}};
    // The tab itself belongs to neither part. Any later tabs stay in the shortcut.
    return {text.left(tab), text.mid(tab + 1)};
}

MnemonicChoice chooseMnemonic(const QStringList &itemTexts, int highlighted, QChar typed)
{
    QList<int> matches;
    for (qsizetype i = 0; i < itemTexts.size(); ++i) {
        const QString &text = itemTexts[i];
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // Only the first "&" of each text is examined. Case folding lets "O" match "&open".
        if (amp >= 0 && amp + 1 < text.size() && text[amp + 1].toCaseFolded() == typed.toCaseFolded())
            matches.append(int(i));
    }
    if (matches.isEmpty())
        return {};
    if (matches.size() == 1)
        return {MnemonicChoice::Execute, matches.front()};
    // Keeping the current item when it matches is what lets repeated typing stay on a selection
    // that already matches.
    if (matches.contains(highlighted))
        return {MnemonicChoice::Select, highlighted};
    return {MnemonicChoice::Select, matches.front()};
}

} // namespace lirra::menu

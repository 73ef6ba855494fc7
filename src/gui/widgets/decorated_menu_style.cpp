#include "gui/widgets/decorated_menu_style.h"

#include "core/menu/menu_item_metrics.h"

#include <QPainter>
#include <QStyleOptionMenuItem>
#include <qdrawutil.h>

namespace lirra::gui {

namespace {

// The icon as a one-colour shape: every pixel it covers in colour, the rest clear.
QPixmap silhouette(const QPixmap &icon, const QColor &colour)
{
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

DecoratedMenuStyle::DecoratedMenuStyle(QStyle *base, QList<MenuImage> images) : QProxyStyle(base)
{
    for (MenuImage &image : images) {
        m_tags.append(image.tag);
        m_icons.append(image.icon);
    }
}

int DecoratedMenuStyle::imageIndexFor(const QString &itemText) const
{
    return menu::GetButtonIndex(m_tags, menu::splitAtTab(itemText).label.remove(QLatin1Char('&')));
}

int DecoratedMenuStyle::menuBarHeight(const QFontMetrics &metrics)
{
    return std::max(20, metrics.height() + 6);
}

QSize DecoratedMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                           const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const QFontMetrics metrics(item->font);
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    const menu::ItemText text = menu::splitAtTab(item->text);
    QSize textSize(metrics.horizontalAdvance(QString(text.label).remove(QLatin1Char('&'))), metrics.height());
    if (!text.shortcut.isEmpty())
        textSize.rwidth() += metrics.horizontalAdvance(QLatin1Char(' ')) * 4 + metrics.horizontalAdvance(text.shortcut);
    QSize size = menu::itemSize(separator, textSize, menuBarHeight(metrics), CheckMarkWidth);
    // The item size above leaves out the check-mark column that the system adds to every item; a
    // menu adds nothing here, so the column is added back, or the text area (which keeps its
    // margins) would cut the end of the longest text.
    if (!separator)
        size.rwidth() += CheckMarkWidth;
    return size;
}

int DecoratedMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Items fill the menu from edge to edge, as owner-drawn items do.
    if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
        return 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int DecoratedMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    // Mnemonics are underlined at all times, as in a menu opened from the keyboard.
    if (hint == SH_UnderlineShortcut)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void DecoratedMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = item->rect;
    const QPalette &pal = item->palette;
    const QColor menuColour = pal.color(QPalette::Window);
    painter->save();
    painter->fillRect(r, menuColour);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // Etched: a shadow line with a light line under it, along the top of the lower half.
        const int y = r.top() + r.height() / 2;
        painter->setPen(pal.color(QPalette::Dark));
        painter->drawLine(r.left(), y, r.right(), y);
        painter->setPen(pal.color(QPalette::Light));
        painter->drawLine(r.left(), y + 1, r.right(), y + 1);
        painter->restore();
        return;
    }

    const bool grayed = !(item->state & State_Enabled);
    const bool selected = (item->state & State_Selected) && !grayed;
    const int image = imageIndexFor(item->text);
    const bool hasIcon = image >= 0;
    const QPoint iconAt = menu::iconTopLeft(r);
    const int size = menu::IconSizePixels;

    if (selected)
        painter->fillRect(menu::highlightRect(r, hasIcon), pal.color(QPalette::Highlight));
    if (hasIcon) {
        const QPixmap pixmap = m_icons[image].pixmap(QSize(size, size));
        if (grayed) {
            // Embossed: the shape in the light colour one pixel down and right, then in the shadow.
            painter->drawPixmap(iconAt + QPoint(1, 1), silhouette(pixmap, pal.color(QPalette::Light)));
            painter->drawPixmap(iconAt, silhouette(pixmap, pal.color(QPalette::Dark)));
        } else {
            if (selected)
                qDrawShadeRect(painter, menu::iconBox(r), pal, false, 1);
            painter->drawPixmap(iconAt, pixmap);
        }
    } else if (item->checked) {
        QStyleOptionMenuItem check = *item;
        check.rect = QRect(iconAt, QSize(size, size));
        proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &check, painter, widget);
    }

    const QRect textArea = menu::textRect(r);
    const menu::ItemText text = menu::splitAtTab(item->text);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    painter->setFont(item->font);
    auto drawText = [&](const QRect &area, const QColor &colour) {
        painter->setPen(colour);
        painter->drawText(area, flags | Qt::AlignLeft, text.label);
        if (!text.shortcut.isEmpty())
            painter->drawText(area, flags | Qt::AlignRight, text.shortcut);
    };
    if (grayed) {
        drawText(textArea.translated(1, 1), pal.color(QPalette::Light));
        drawText(textArea, pal.color(QPalette::Disabled, QPalette::WindowText));
    } else {
        drawText(textArea, pal.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOptionMenuItem arrow = *item;
        arrow.rect = QRect(r.right() - size, r.top(), size, r.height());
        arrow.palette.setColor(QPalette::ButtonText, painter->pen().color());
        proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}

} // namespace lirra::gui

#pragma once
// The style that draws a decorated pop-up menu: a column of icons at the left (chosen by the
// item's text among the window's image-list tags), the menu colours, embossed icons and grey text
// with a light shadow for disabled items, etched separators and the shortcut after a tab at the
// right edge. Everything else is the base style's.

#include <QIcon>
#include <QList>
#include <QProxyStyle>
#include <QStringList>

namespace lirra::gui {

// One image of a window's image list: the tag that item texts are matched against, and its icon.
struct MenuImage {
    QString tag;
    QIcon icon;
};

class DecoratedMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of base (a style of its own, never the application's).
    DecoratedMenuStyle(QStyle *base, QList<MenuImage> images);

    // The image index for an item text, or -1.
    int imageIndexFor(const QString &itemText) const;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

    // The system's menu-bar height and check-mark width, as the item size uses them.
    static int menuBarHeight(const QFontMetrics &metrics);
    static constexpr int CheckMarkWidth = 13;

private:
    QStringList m_tags;
    QList<QIcon> m_icons;
};

} // namespace lirra::gui

#pragma once
// The decoration of one window's pop-up menus (one object per window, so two windows never share
// icons or hooks). Installed at the window's load, it gives every pop-up menu of the window, and
// each submenu, a DecoratedMenuStyle with the window's image list, and answers mnemonic keys that
// several items share by keeping the highlighted one (or selecting the first) instead of cycling.
// Removed at unload: the menus get their plain look back before the style is destroyed.
// Menus that a window makes later join through decorate().

#include "gui/widgets/decorated_menu_style.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QWidget;

namespace lirra::gui {

class MenuDecoration : public QObject {
    Q_OBJECT
public:
    MenuDecoration(QWidget *window, QList<MenuImage> images, QObject *parent = nullptr);
    ~MenuDecoration() override;

    void install();
    void uninstall();
    bool isInstalled() const { return m_style != nullptr; }

    // Decorates menu and its submenus (now and as they are added), when installed.
    void decorate(QMenu *menu);

    DecoratedMenuStyle *style() const { return m_style.get(); }
    // True when menu has the decoration's style (under a style sheet of a parent, the sheet's
    // style wraps it and draws menus through it).
    bool isDecorated(const QMenu *menu) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool answerMnemonic(QMenu *menu, const QString &typed);
    bool belongsToWindow(const QWidget *widget) const;

    QWidget *m_window;
    QList<MenuImage> m_images;
    std::unique_ptr<DecoratedMenuStyle> m_style;
    QList<QPointer<QMenu>> m_menus;
};

} // namespace lirra::gui

/*
 * Applies one DecoratedMenuStyle to every QMenu under one window. install() makes the style,
 * decorates the menus already there and watches application-wide Polish events for new ones.
 * decorate() also reaches submenus, both at once and whenever a decorated menu is about to show.
 * The same filter handles unmodified letter or digit keys in decorated menus, taking a key only
 * when chooseMnemonic chooses to select an item. uninstall(), which the destructor also runs,
 * resets the style of every menu that still exists and then deletes the style.
 */
#include "gui/widgets/menu_decoration.h"

#include "core/menu/menu_item_metrics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleFactory>

namespace lirra::gui {

MenuDecoration::MenuDecoration(QWidget *window, QList<MenuImage> images, QObject *parent)
    : QObject(parent), m_window(window), m_images(std::move(images))
{
}

MenuDecoration::~MenuDecoration()
{
    uninstall();
}

void MenuDecoration::install()
{
    // A second install does nothing while a style exists.
    if (m_style)
        return;
    // A base style of its own: the proxy owns and deletes its base.
    QStyle *base = QStyleFactory::create(m_window->style()->name());
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    m_style = std::make_unique<DecoratedMenuStyle>(base, m_images);
    // Menus made later (also deep inside, such as a tool bar's overflow menu) are caught when
    // they are polished, which is before they are first measured.
    qApp->installEventFilter(this);
    for (QMenu *menu : m_window->findChildren<QMenu *>())
        decorate(menu);
}

void MenuDecoration::uninstall()
{
    if (!m_style)
        return;
    qApp->removeEventFilter(this);
    for (const QPointer<QMenu> &menu : std::as_const(m_menus)) {
        if (!menu)
            continue;
        menu->removeEventFilter(this);
        disconnect(menu, nullptr, this, nullptr);
        // Styles are reset before the style is deleted, so no menu is left with a pointer to it.
        menu->setStyle(nullptr);
    }
    m_menus.clear();
    m_style.reset();
}

void MenuDecoration::decorate(QMenu *menu)
{
    // Skips plain actions, whose menu() is null, and menus already decorated, which also stops
    // loops through menus that share submenus.
    if (!m_style || !menu || isDecorated(menu))
        return;
    m_menus.append(menu);
    menu->setStyle(m_style.get());
    menu->installEventFilter(this);
    // Submenus added later are decorated when their menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *action : menu->actions())
            decorate(action->menu());
    });
    for (QAction *action : menu->actions())
        decorate(action->menu());
}

bool MenuDecoration::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        // Only menus whose parent chain reaches this window are taken; menus of other windows are
        // left alone.
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && belongsToWindow(menu))
            decorate(menu);
    } else if (event->type() == QEvent::KeyPress) {
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && isDecorated(menu)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Any Ctrl, Alt or Meta key lets the menu handle the key itself.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return answerMnemonic(menu, key->text());
        }
    }
    return QObject::eventFilter(watched, event);
}

bool MenuDecoration::isDecorated(const QMenu *menu) const
{
    return std::any_of(m_menus.begin(), m_menus.end(), [menu](const QPointer<QMenu> &m) { return m.data() == menu; });
}

bool MenuDecoration::belongsToWindow(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == m_window)
            return true;
    }
    return false;
}

bool MenuDecoration::answerMnemonic(QMenu *menu, const QString &typed)
{
    // Only a single letter or digit can be a mnemonic; anything else goes back to the menu.
    if (typed.size() != 1 || !typed[0].isLetterOrNumber())
        return false;
    QList<QAction *> items;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        items.append(action);
        texts.append(action->text());
    }
    // Indices count only visible, non-separator actions; with no active action, indexOf gives -1.
    const menu::MnemonicChoice choice = menu::chooseMnemonic(texts, int(items.indexOf(menu->activeAction())), typed[0]);
    // One match runs as the menu runs it; only shared mnemonics are answered here.
    if (choice.action != menu::MnemonicChoice::Select)
        return false;
    menu->setActiveAction(items[choice.item]);
    return true;
}

} // namespace lirra::gui

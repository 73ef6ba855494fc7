/*
 * Hangs pop-up menus on existing tool-bar actions, looked up by key through toolbarAction(). The
 * main tool bar gets the recorder and subtitle menus; the editor tool bar gets the font,
 * English-font and size menus. attach() creates each menu as a child of the window and sets how
 * its button opens. Recorder items send their object names to mainMenuClicked() and subtitle items
 * call the import and export slots. The font menus get actions named after their text, with no
 * handler connected here.
 */
#include "gui/repeater/repeater_menus.h"

#include "core/repeater/font_menus.h"
#include "core/repeater/repeater_controller.h"
#include "gui/common/toolbar_action.h"

#include <QFontDatabase>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace lirra::gui {

RepeaterMenus::RepeaterMenus(QToolBar *mainToolbar, QToolBar *editorToolbar, RepeaterController &controller,
                             QWidget *window)
    : QObject(window), m_controller(controller)
{
    buildRecorderMenu(mainToolbar, window);
    buildSubtitleMenu(mainToolbar, window);
    buildFontMenus(editorToolbar, window);
}

QMenu *RepeaterMenus::attach(QToolBar *toolbar, QAction *action, const QString &name, bool instant, QWidget *window)
{
    auto *menu = new QMenu(window);
    menu->setObjectName(name);
    action->setMenu(menu);
    // An instant menu is the button's only use; otherwise the button keeps its own click.
    if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action)))
        button->setPopupMode(instant ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
    return menu;
}

void RepeaterMenus::buildRecorderMenu(QToolBar *toolbar, QWidget *window)
{
    m_recorder = attach(toolbar, toolbarAction(toolbar, QStringLiteral("录音机")), QStringLiteral("录音机菜单"), false,
                        window);
    const struct {
        // A row with an empty key adds a separator; visible false keeps the action but hides it.
        const char *key; // empty: a separator
        const char *text;
        bool visible;
    } items[] = {{"系统音量", "系统音量", true}, {"选择录音源", "选录音源", true}, {"", "", true}, {"外接程序", "外接程序>>", false}};
    for (const auto &item : items) {
        if (!*item.key) {
            m_recorder->addSeparator();
            continue;
        }
        QAction *a = m_recorder->addAction(QString::fromUtf8(item.text));
        a->setObjectName(QString::fromUtf8(item.key));
        a->setVisible(item.visible);
    }
    // One connection on the menu serves every item. The controller gets the object name, that is
    // the key column: "选择录音源", not the shown "选录音源".
    connect(m_recorder, &QMenu::triggered, this, [this](QAction *a) { m_controller.mainMenuClicked(a->objectName()); });
}

void RepeaterMenus::buildSubtitleMenu(QToolBar *toolbar, QWidget *window)
{
    m_subtitles = attach(toolbar, toolbarAction(toolbar, QStringLiteral("字幕")), QStringLiteral("字幕菜单"), true,
                         window);
    QAction *import = m_subtitles->addAction(QStringLiteral("导入字幕…"));
    import->setObjectName(QStringLiteral("导入字幕"));
    connect(import, &QAction::triggered, &m_controller, &RepeaterController::importSubtitles);
    QAction *exportAction = m_subtitles->addAction(QStringLiteral("导出字幕…"));
    exportAction->setObjectName(QStringLiteral("导出字幕"));
    connect(exportAction, &QAction::triggered, &m_controller, &RepeaterController::exportSubtitles);
}

void RepeaterMenus::buildFontMenus(QToolBar *toolbar, QWidget *window)
{
    // Given every font family and the families that support Simplified Chinese, splitFontMenus()
    // returns the Chinese and the English lists.
    const FontMenus fonts =
        splitFontMenus(QFontDatabase::families(), QFontDatabase::families(QFontDatabase::SimplifiedChinese));
    const struct {
        QString key;
        QStringList items;
    } menus[] = {{QStringLiteral("字体"), fonts.chinese}, {QStringLiteral("英文字体"), fonts.english}, {QStringLiteral("字号"), {}}};
    for (const auto &m : menus) {
        // Named from the key, for example "字体菜单"; these buttons are not instant, so a click on the
        // button itself still triggers the action.
        QMenu *menu = attach(toolbar, toolbarAction(toolbar, m.key), m.key + QStringLiteral("菜单"), false, window);
        QStringList items = m.items;
        if (m.key == QStringLiteral("字号")) {
            for (const FontSizeItem &size : editorFontSizes())
                items << size.text;
        }
        for (const QString &name : items)
            menu->addAction(name)->setObjectName(name);
    }
}

} // namespace lirra::gui

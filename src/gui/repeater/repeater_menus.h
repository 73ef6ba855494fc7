#pragma once
// The pop-up menus of the repeater's tool bars: the recorder button's (the desktop's sound
// settings), the 字幕 button's (subtitle files in and out) and the editor's font and size menus.
// A feature that belongs beside the subtitles adds its actions to subtitleMenu(); the menus keep
// their object names, each action its key.

#include <QObject>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace lirra {
class RepeaterController;
}

namespace lirra::gui {

class RepeaterMenus : public QObject {
    Q_OBJECT
public:
    // The tool bars hold the actions keyed "录音机" and "字幕" (main) and "字体", "英文字体" and
    // "字号" (editor); the menus are the window's children.
    RepeaterMenus(QToolBar *mainToolbar, QToolBar *editorToolbar, RepeaterController &controller, QWidget *window);

    QMenu *recorderMenu() const { return m_recorder; }
    QMenu *subtitleMenu() const { return m_subtitles; }

private:
    // A menu named `name` that the tool bar's button for `action` pops up.
    static QMenu *attach(QToolBar *toolbar, QAction *action, const QString &name, bool instant, QWidget *window);
    void buildRecorderMenu(QToolBar *toolbar, QWidget *window);
    void buildSubtitleMenu(QToolBar *toolbar, QWidget *window);
    void buildFontMenus(QToolBar *toolbar, QWidget *window);

    RepeaterController &m_controller;
    QMenu *m_recorder = nullptr;
    QMenu *m_subtitles = nullptr;
};

} // namespace lirra::gui

#pragma once
// A main window's key preview: the window sees its hot keys and the speed keys before the
// focused control does, whichever of its controls has the focus.
//
// A hot key is claimed at the shortcut stage too, so no child's shortcut or default action takes
// it first; it reaches the window once per press: the repeats of a held key are swallowed, so
// holding a key that moves on acts once. The speed keys ('[', ']', '\\') pass only where no text
// box that takes typing has the focus; they repeat while held, as typing does.

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace lirra::gui {

class KeyPreviewFilter : public QObject {
    Q_OBJECT
public:
    using HotKeyHandler = std::function<void(int key)>;
    using SpeedKeyHandler = std::function<void(QChar speed)>;

    // Installs itself on the application for the keys of `window` and its children (not of other
    // top-level windows). Owned by the window.
    KeyPreviewFilter(QWidget *window, QList<int> hotKeys, HotKeyHandler onHotKey, SpeedKeyHandler onSpeedKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QList<int> m_hotKeys;
    HotKeyHandler m_onHotKey;
    SpeedKeyHandler m_onSpeedKey;
};

} // namespace lirra::gui

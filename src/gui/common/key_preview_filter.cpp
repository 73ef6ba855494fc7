/*
 * Routes key events aimed at any control of one window through an application-wide filter. Hot
 * keys go to onHotKey once per press, speed keys go to onSpeedKey, and every other key passes on
 * to the focused control untouched.
 */
#include "gui/common/key_preview_filter.h"

#include "gui/widgets/speed_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace lirra::gui {

KeyPreviewFilter::KeyPreviewFilter(QWidget *window, QList<int> hotKeys, HotKeyHandler onHotKey,
                                   SpeedKeyHandler onSpeedKey)
    : QObject(window), m_window(window), m_hotKeys(std::move(hotKeys)), m_onHotKey(std::move(onHotKey)),
      m_onSpeedKey(std::move(onSpeedKey))
{
    // The filter is installed on qApp rather than on the window, so it sees events sent to
    // whichever child has the focus.
    qApp->installEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (m_hotKeys.contains(key->key())) {
        // A hot key's ShortcutOverride is accepted and consumed so that no shortcut claims it; the
        // KeyPress that follows then comes back here and is handled.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (!key->isAutoRepeat())
            m_onHotKey(key->key());
        return true;
    }
    // Speed keys are looked up only on KeyPress, so their ShortcutOverride passes through.
    if (event->type() != QEvent::KeyPress)
        return false;
    const QChar speed = speedKeyOf(key, widget);
    if (speed.isNull())
        return false;
    m_onSpeedKey(speed);
    return true;
}

} // namespace lirra::gui

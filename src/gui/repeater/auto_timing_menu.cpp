#include "gui/repeater/auto_timing_menu.h"

#include "gui/repeater/auto_timing_dialog.h"

#include <QMenu>

namespace lirra::gui {

AutoTimingMenu::AutoTimingMenu(RepeaterController &controller, MessageSink &messages, Backends backends,
                               const QList<QMenu *> &menus, QWidget *window)
    : QObject(window)
    , m_timing(controller, messages, m_runner, std::move(backends.voice), std::move(backends.recording),
               std::move(backends.spectrum))
    , m_dialog(new AutoTimingDialog(m_timing, window))
{
    for (QMenu *menu : menus) {
        menu->addSeparator();
        QAction *start = menu->addAction(QStringLiteral("自动对时"));
        start->setObjectName(QStringLiteral("自动对时"));
        start->setToolTip(QStringLiteral("按课文和录音给每句标上时间"));
        QAction *undo = menu->addAction(QStringLiteral("撤销自动对时"));
        undo->setObjectName(QStringLiteral("撤销自动对时"));
        connect(start, &QAction::triggered, &m_timing, &AutoTiming::start);
        connect(undo, &QAction::triggered, &m_timing, &AutoTiming::undo);
        // The states are read when the menu opens: the lesson shown and its sound change often.
        connect(menu, &QMenu::aboutToShow, this, &AutoTimingMenu::updateActions);
        m_start << start;
        m_undo << undo;
    }
    updateActions();
}

AutoTimingMenu::~AutoTimingMenu()
{
    // The runner, destroyed next, waits for its work: a run ends at its next progress step.
    m_timing.cancel();
}

void AutoTimingMenu::updateActions()
{
    for (QAction *a : std::as_const(m_start))
        a->setEnabled(m_timing.canStart());
    for (QAction *a : std::as_const(m_undo))
        a->setEnabled(m_timing.canUndo());
}

} // namespace lirra::gui

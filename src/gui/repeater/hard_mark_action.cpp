/*
 * Adds a checkable F6 action, shared by the tree's context menu and the window, that toggles a
 * hard-sentence mark on the controller's selected position. After every toggle and every selection
 * change, refresh re-reads whether the position can be marked and whether it is marked. The
 * action's enabled and checked states therefore follow the selection.
 */
#include "gui/repeater/hard_mark_action.h"

#include "core/repeater/repeater_controller.h"

#include <QAction>
#include <QWidget>

namespace lirra {

HardMarkAction::HardMarkAction(RepeaterController &controller, MessageSink &messages, QWidget *tree, QWidget *window)
    : QObject(window), m_controller(controller), m_marks(messages, m_clock)
{
    m_action = new QAction(QStringLiteral("难句"), window);
    m_action->setObjectName(QStringLiteral("难句"));
    m_action->setCheckable(true);
    m_action->setShortcut(Qt::Key_F6);
    m_action->setToolTip(QStringLiteral("把这一句标为难句，再按一次取消 (F6)"));
    // ActionsContextMenu turns the tree's actions into its right-click menu.
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    tree->addAction(m_action);
    // Adding the action to the window makes its F6 shortcut work anywhere in that window.
    window->addAction(m_action);
    connect(m_action, &QAction::triggered, this, [this] {
        m_marks.toggle(m_controller.document().library(), m_controller.selectedPosition());
        refresh();
    });
    connect(&m_controller, &RepeaterController::selectionChanged, this, &HardMarkAction::refresh);
    refresh();
}

void HardMarkAction::refresh()
{
    const TextLibrary &library = m_controller.document().library();
    const qsizetype position = m_controller.selectedPosition();
    m_action->setEnabled(LibraryHardMarks::isMarkable(library, position));
    m_action->setChecked(m_marks.isMarked(library, position));
}

} // namespace lirra

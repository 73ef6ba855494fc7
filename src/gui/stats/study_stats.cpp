/*
 * Ties the study log to the learner window. The constructor opens the log at the data folder's
 * path and starts a recorder writing into it, and addButton adds the 统计 action. showWindow creates
 * the statistics window on first use and brings it to the front on every call.
 */
#include "gui/stats/study_stats.h"

#include "gui/stats/study_stats_window.h"

#include <QAction>
#include <QToolBar>

namespace lirra {

// m_clock refers to the given clock or to the member system clock. The members are declared in the
// order clock, log, session, recorder, so everything the recorder is given exists before it.
StudyStats::StudyStats(LearnerSession &session, const AppPaths &paths, QWidget *window, const WallClock *clock)
    : m_clock(clock ? *clock : m_systemClock), m_log(paths.studyLogPath()), m_session(session),
      m_recorder(session, m_log, m_clock), m_parent(window)
{
}

StudyStats::~StudyStats()
{
    // QPointer becomes null if the window was already destroyed elsewhere, and deleting null does
    // nothing.
    delete m_window;
}

QAction *StudyStats::addButton(QToolBar *toolbar, QAction *after, std::function<QSize()> panelSize)
{
    const QList<QAction *> actions = toolbar->actions();
    const qsizetype at = actions.indexOf(after);
    // The action goes in front of the one that follows `after`. If `after` is missing or last,
    // `before` is null and insertAction appends the action at the end.
    QAction *before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    auto *action = new QAction(QStringLiteral("统计"), toolbar);
    action->setObjectName(QStringLiteral("统计"));
    action->setToolTip(QStringLiteral("学习统计"));
    toolbar->insertAction(before, action);
    if (QWidget *button = toolbar->widgetForAction(action))
        button->setAccessibleName(QStringLiteral("学习统计"));
    // panelSize is asked on each click, so the size follows the panel's current one. Without it,
    // an empty size leaves the window at its size hint.
    connect(action, &QAction::triggered, this, [this, panelSize] { showWindow(panelSize ? panelSize() : QSize()); });
    return action;
}

void StudyStats::showWindow(QSize size)
{
    if (!m_window) {
        m_window = new StudyStatsWindow(m_session, m_recorder, m_clock, m_log.path(), m_parent);
        // The size is applied only when the window is created, never below its hint. Later calls
        // keep the size the user gave it.
        m_window->resize(size.expandedTo(m_window->sizeHint()));
    }
    // An already visible window is reloaded so it shows the current log before it is raised and
    // activated.
    if (m_window->isVisible())
        m_window->reload();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace lirra

#pragma once
// The learner's statistics: the study log of the data folder, the recorder that writes each play
// the learner counts into it, the toolbar button "统计" beside "选项" and the window "学习统计"
// it opens, sized like the options panel.

#include "core/common/app_paths.h"
#include "core/common/system_wall_clock.h"
#include "core/learner/study_log_recorder.h"
#include "gui/stats/study_stats_window.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace lirra {

class LearnerSession;

class StudyStats : public QObject {
    Q_OBJECT
public:
    // window: the learner window, parent of the statistics window. clock: null for the system's.
    StudyStats(LearnerSession &session, const AppPaths &paths, QWidget *window, const WallClock *clock = nullptr);
    ~StudyStats() override;

    // Puts the button after the action `after` of the toolbar; it opens the window at the size
    // panelSize() gives (the options panel's).
    QAction *addButton(QToolBar *toolbar, QAction *after, std::function<QSize()> panelSize);
    void showWindow(QSize size);
    StudyStatsWindow *window() const { return m_window; }
    const StudyLogRecorder &recorder() const { return m_recorder; }

private:
    SystemWallClock m_systemClock;
    const WallClock &m_clock;
    StudyLog m_log;
    LearnerSession &m_session;
    StudyLogRecorder m_recorder;
    QWidget *m_parent;
    QPointer<StudyStatsWindow> m_window;
};

} // namespace lirra

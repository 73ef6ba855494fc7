#pragma once
// "学习统计": a window of its own beside the learner. The calendar of the last twelve months with
// the streaks, the open course's lessons on the plan (steps done of eight, sentences heard) and
// the day its plan ends, and notes on what the study log could not tell. It reads the log when it
// is shown and adds each play the learner logs meanwhile.

#include "core/common/wall_clock.h"
#include "core/stats/study_log_summary.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QTreeWidget;

namespace lirra {

class HeatMapView;
class LearnerSession;
class StudyLogRecorder;

class StudyStatsWindow : public QWidget {
    Q_OBJECT
public:
    StudyStatsWindow(const LearnerSession &session, const StudyLogRecorder &recorder, const WallClock &clock,
                     QString logPath, QWidget *parent = nullptr);

    // Reads the log again and shows it.
    void reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addPlay(const StudyLogEntry &entry);
    void refresh();
    void refreshCourse(QDate today);

    const LearnerSession &m_session;
    const StudyLogRecorder &m_recorder;
    const WallClock &m_clock;
    QString m_logPath;
    StudyLogSummary m_summary;
    QString m_readProblem;
    QDate m_readOn; // the day the summary was read for: a new day reads the log again

    QLabel *m_summaryLabel = nullptr;
    HeatMapView *m_heatMap = nullptr;
    QGroupBox *m_courseBox = nullptr;
    QTreeWidget *m_lessons = nullptr;
    QLabel *m_planEnd = nullptr;
    QLabel *m_notes = nullptr;
};

} // namespace lirra

#pragma once
// Writes every play the learner counts into the study log: one line at the moment the loop counts
// it (the learned counts go up), with the lesson sound the play sounds at the chosen speed (none
// when the play only shows its sentence). A log that cannot be written never stops the study: the
// failure is kept for the statistics view to name, and each later play tries again.

#include "core/common/wall_clock.h"
#include "core/stats/study_log.h"

#include <QObject>

namespace lirra {

class LearnerSession;

class StudyLogRecorder : public QObject {
    Q_OBJECT
public:
    StudyLogRecorder(LearnerSession &session, const StudyLog &log, const WallClock &clock, QObject *parent = nullptr);

    // Why the last play could not be logged; empty once a play has reached the log again.
    const QString &writeProblem() const { return m_writeProblem; }

signals:
    // A play reached the log.
    void playLogged(const lirra::StudyLogEntry &entry);

private:
    void playCounted(int lessonRow, int sentenceRow);

    LearnerSession &m_session;
    const StudyLog &m_log;
    const WallClock &m_clock;
    QString m_writeProblem;
};

} // namespace lirra

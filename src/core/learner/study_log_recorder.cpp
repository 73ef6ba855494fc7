/*
 * Turns each learnedChanged of the session into one study log entry holding the time, the course,
 * the lesson number, the sentence index and, unless single play is on, the milliseconds of sound
 * heard at the session's speed. An append error is kept in m_writeProblem, and the next successful
 * append clears it.
 */
#include "core/learner/study_log_recorder.h"

#include "core/learner/learner_session.h"

#include <algorithm>

namespace lirra {

StudyLogRecorder::StudyLogRecorder(LearnerSession &session, const StudyLog &log, const WallClock &clock,
                                   QObject *parent)
    : QObject(parent), m_session(session), m_log(log), m_clock(clock)
{
    connect(&session, &LearnerSession::learnedChanged, this, &StudyLogRecorder::playCounted);
}

void StudyLogRecorder::playCounted(int lessonRow, int sentenceRow)
{
    const SentenceLoop &loop = m_session.loop();
    // Rows that are outside the session's current lesson and sentence lists log nothing.
    if (lessonRow < 0 || lessonRow >= m_session.lessonRows().size() || sentenceRow < 0
        || sentenceRow >= loop.rows().size())
        return;
    StudyLogEntry entry;
    entry.time = m_clock.now();
    entry.course = m_session.courseName();
    entry.lesson = int(m_session.lessonRows()[lessonRow].number);
    entry.sentence = loop.rows()[sentenceRow].index;
    if (!loop.singlePlay()) {
        // An unknown end reads as 0, which makes the difference negative and heardMs 0. A 3000 ms
        // sentence at speedTenths 5 gives 3000 × 10 / 5 = 6000 ms; the divisor is at least 1, so a
        // speed of 0 cannot divide by zero.
        const qint64 soundMs = loop.endMsOf(sentenceRow).value_or(0) - loop.startMsOf(sentenceRow);
        // At half speed a second of sound takes two seconds to hear.
        entry.heardMs = std::max<qint64>(0, soundMs) * 10 / std::max(1, m_session.speedTenths());
    }
    QString error;
    if (!m_log.append(entry, &error)) {
        m_writeProblem = error;
        return;
    }
    m_writeProblem.clear();
    emit playLogged(entry);
}

} // namespace lirra

// LearnerSession: the options panel. Every choice is stored per course as it is made; a stored
// value outside its list is never taken (see restoreSettings).

#include "core/learner/learner_session.h"

#include "core/desktop/sound_settings.h"
#include "core/learner/learner_choices.h"
#include "core/learner/lesson_list.h"

#include <QDir>

namespace lirra {

namespace {
// Title of the message box for both the refusal and the success message of changeStartDay.
const QString DateTitle = QStringLiteral("修改日期");
} // namespace

void LearnerSession::chooseStudyMode(bool goldenSection)
{
    // Read before the next line overwrites the option, so only a change from off to on counts;
    // choosing the plan again while it is on opens no task.
    const bool switchedOn = goldenSection && !m_options.goldenSection;
    m_options.goldenSection = goldenSection;
    // Stored as a complementary pair, one set and one cleared, so exactly one of option10 and
    // option11 marks the current choice.
    saveCourseSetting(QStringLiteral("option10"), oneOrZero(goldenSection));
    saveCourseSetting(QStringLiteral("option11"), oneOrZero(!goldenSection));
    m_toolbar.lessonStepsVisible = !goldenSection;
    emit stateChanged();
    // The plan decides the lesson from now on: today's task is open before any view is chosen.
    if (switchedOn)
        chooseTask();
}

void LearnerSession::chooseFirstStudyCount(const QString &text)
{
    // A text outside the list is ignored: neither the option nor the course setting changes, so
    // what is stored always comes from the list.
    if (!planCountChoices().contains(text))
        return;
    m_options.firstStudyCount = text;
    saveCourseSetting(QStringLiteral("combotext0"), text);
}

void LearnerSession::chooseReviewCount(const QString &text)
{
    if (!planCountChoices().contains(text))
        return;
    m_options.reviewCount = text;
    saveCourseSetting(QStringLiteral("combotext1"), text);
}

void LearnerSession::changeStartDay(const QString &text)
{
    m_options.startDay = text;
    const std::optional<qint64> day = wholeNumber(text);
    // Last day a plan may start on: the lesson count plus the last entry of StudyDayOffsets, e.g.
    // 30 lessons give 30 plus that offset.
    const qint64 lastDay = m_plan.lessonCount() + StudyDayOffsets.back();
    // Short-circuit order: applyStartDay runs only for a whole number no later than lastDay, and
    // the setting is saved only once the plan has taken it.
    if (!day || *day > lastDay || !m_plan.applyStartDay(int(*day), sentenceCounts(), playCounts())) {
        tell(QStringLiteral("所设的日期超出计划范围，不能修改！"), DateTitle);
        return;
    }
    saveCourseSetting(QStringLiteral("daytext1"), text);
    tell(QStringLiteral("已成功修改起始日期！"), DateTitle);
}

void LearnerSession::clearPlanProgress()
{
    const QString title = QStringLiteral("清除记忆记录");
    // Playback stops before the question, so it stays stopped even when the answer is no.
    m_loop->stopAll();
    if (!m_ports.messages.askYesNo(QStringLiteral("确实要清除记忆记录吗？"), title))
        return;
    m_plan.clearProgress();
    // After a yes, chooseTask runs whether or not the save succeeded; only the success message
    // depends on it.
    if (savePlanReporting())
        tell(QStringLiteral("已成功清除记忆记录数据！"), title);
    chooseTask();
}

void LearnerSession::clearLearnedCounts()
{
    const QString title = QStringLiteral("清除已学数量");
    m_loop->stopAll();
    if (!m_ports.messages.askYesNo(QStringLiteral("确实要清除已学数量吗？"), title))
        return;
    // Counts are zeroed in memory first, then the lesson rows are rebuilt so the 已学 column shows
    // the zeros before the save is tried.
    for (CourseRecord &record : m_course.records())
        record.learnedCount = 0;
    m_lessonRows = fillLessonList(m_course.records());
    emit lessonListChanged();
    // On a failed save a message is shown only when a course is open and its file is not writable,
    // saying the counts stay cleared for this run only.
    if (saveCourseReporting())
        tell(QStringLiteral("已成功清除已学数量！"), title);
    else if (m_coursePosition >= 0 && !m_course.isWritable())
        tell(QStringLiteral("课程文件没有完整读入，已学数量只在本次运行中清除，没有写入文件！\n%1")
                 .arg(QDir::toNativeSeparators(m_course.path())),
             title);
    chooseTask();
}

void LearnerSession::choosePlaysPerSentence(const QString &text)
{
    if (!playsPerSentenceChoices().contains(text))
        return;
    m_options.playsPerSentence = text;
    saveCourseSetting(QStringLiteral("combotext2"), text);
    applyLoopOptions();
}

void LearnerSession::choosePause(const QString &text)
{
    if (!pauseChoices().contains(text))
        return;
    m_options.pauseSeconds = text;
    saveCourseSetting(QStringLiteral("combotext3"), text);
    applyLoopOptions();
}

void LearnerSession::setCheck(int box, bool checked)
{
    // Boxes 0 to 3 only; box 3 cannot be changed while it is disabled.
    if (box < 0 || box > 3)
        return;
    if (box == 3 && !m_options.chineseFirstEnabled)
        return;
    m_options.checks[box] = checked;
    // The key is "Check2" plus the box number, e.g. box 1 is saved as "Check21".
    saveCourseSetting(QStringLiteral("Check2%1").arg(box), oneOrZero(checked));
    if (box == 2) {
        // 中文在前 follows 朗读中文: enabled and checked with it, disabled and cleared without it.
        m_options.chineseFirstEnabled = checked;
        // Box 3 is rewritten and saved only when it differs, while its enabled flag follows box 2
        // in every case.
        if (m_options.checks[3] != checked) {
            m_options.checks[3] = checked;
            saveCourseSetting(QStringLiteral("Check23"), oneOrZero(checked));
        }
    }
    applyLoopOptions();
    emit stateChanged();
}

void LearnerSession::setWaveOption(bool playbackView, bool checked)
{
    if (playbackView) {
        m_options.playbackWave = checked;
        saveCourseSetting(QStringLiteral("Check3"), oneOrZero(checked));
        // Only the playback view is switched here; the recording option is just stored.
        m_lessonWave->setDrawing(checked);
    } else {
        m_options.recordingWave = checked;
        saveCourseSetting(QStringLiteral("Check1"), oneOrZero(checked));
    }
    emit waveOptionsChanged();
    // The current sentence plays again after either change.
    m_loop->playSentence();
}

void LearnerSession::openRecordingSource()
{
    if (m_ports.launcher)
        openSoundSettings(*m_ports.launcher, m_ports.messages, SoundSettingsTab::Input);
}

void LearnerSession::chooseOrder(bool random)
{
    m_options.randomOrder = random;
    // Stored as a pair like the study mode: option30 holds the fixed order, option31 the random
    // one.
    saveCourseSetting(QStringLiteral("option30"), oneOrZero(!random));
    saveCourseSetting(QStringLiteral("option31"), oneOrZero(random));
    applyLoopOptions();
}

} // namespace lirra

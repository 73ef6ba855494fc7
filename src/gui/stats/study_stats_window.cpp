/*
 * Builds a stand-alone statistics window over a learner session, a study-log recorder and a clock,
 * all held by reference, so they must outlive it. Showing the window calls reload(), which reads
 * the log at m_logPath for the clock's date into m_summary and then calls refresh(). refresh()
 * redraws the summary line, the heat map and the course box from that summary. While the window is
 * visible, each play the recorder logs is added to the summary, unless the date has changed, in
 * which case the whole log is read again. Course progress and notes are rebuilt from the session
 * on every refresh, so they follow whichever course is open at that moment.
 */
#include "gui/stats/study_stats_window.h"

#include "core/learner/course_list.h"
#include "core/learner/learner_session.h"
#include "core/learner/study_log_recorder.h"
#include "core/stats/course_progress.h"
#include "core/stats/study_figures.h"
#include "core/stats/study_notes.h"
#include "gui/common/named_widget.h"
#include "gui/stats/heat_map_view.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lirra {

using gui::named;

// Qt::Window makes this a top-level window even when it has a parent.
StudyStatsWindow::StudyStatsWindow(const LearnerSession &session, const StudyLogRecorder &recorder,
                                   const WallClock &clock, QString logPath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_recorder(recorder), m_clock(clock),
      m_logPath(std::move(logPath))
{
    setObjectName(QStringLiteral("StudyStats"));
    setWindowTitle(QStringLiteral("学习统计"));
    setAccessibleName(QStringLiteral("学习统计"));

    m_summaryLabel = named(new QLabel, QStringLiteral("StatsSummary"), QStringLiteral("本周学习"));
    QFont big = m_summaryLabel->font();
    // Scales whatever size the label's font had, for example 10 points becoming 12.5.
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    m_summaryLabel->setFont(big);
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_heatMap = named(new HeatMapView, QStringLiteral("HeatMap"), QStringLiteral("学习日历"));
    m_heatMap->setFocusPolicy(Qt::TabFocus); // a screen reader's user reaches its summary by Tab
    auto *calendarRow = new QHBoxLayout;
    calendarRow->addWidget(m_heatMap);
    calendarRow->addStretch();

    m_courseBox = named(new QGroupBox, QStringLiteral("StatsCourse"), QStringLiteral("课程进度"));
    m_lessons = named(new QTreeWidget, QStringLiteral("LessonProgress"), QStringLiteral("各课进度"));
    m_lessons->setRootIsDecorated(false);
    // Column 2 stays blank text; a progress bar widget is set over it for each row.
    m_lessons->setHeaderLabels({QStringLiteral("课"), QStringLiteral("课程"), QStringLiteral("计划进度（共 8 步）"),
                                QStringLiteral("已听句子")});
    // The bars take what the names and counts leave.
    m_lessons->header()->setStretchLastSection(false);
    m_lessons->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call that sets every section to ResizeToContents, or that call would undo
    // the stretch on the bar column.
    m_lessons->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_planEnd = named(new QLabel, QStringLiteral("PlanEnd"), QStringLiteral("计划结束"));
    m_planEnd->setWordWrap(true);
    auto *courseLayout = new QVBoxLayout(m_courseBox);
    courseLayout->addWidget(m_lessons);
    courseLayout->addWidget(m_planEnd);

    m_notes = named(new QLabel, QStringLiteral("StatsNotes"), QStringLiteral("说明"));
    m_notes->setWordWrap(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("StatsClose"));
    close->setAccessibleName(QStringLiteral("关闭"));
    // The button's reject role makes the box emit rejected(), and that closes the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summaryLabel);
    layout->addLayout(calendarRow);
    // A stretch factor of 1 gives the course box all the spare height.
    layout->addWidget(m_courseBox, 1);
    layout->addWidget(m_notes);
    layout->addWidget(buttons);

    // Plays arrive whether or not the window is shown; addPlay ignores them while it is hidden.
    connect(&recorder, &StudyLogRecorder::playLogged, this, &StudyStatsWindow::addPlay);
}

void StudyStatsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing reads the log afresh, which also picks up any plays skipped while hidden.
    reload();
}

void StudyStatsWindow::reload()
{
    // The date is fixed here and used as "today" by every refresh until the next reload.
    m_readOn = m_clock.now().date();
    // Cleared first so that an earlier read's problem is not shown after a good read.
    m_readProblem.clear();
    // On a failed read the summary is emptied, so the figures show nothing rather than a partial
    // read.
    if (!readStudyLog(m_logPath, m_readOn, &m_summary, &m_readProblem))
        m_summary = {};
    refresh();
}

void StudyStatsWindow::addPlay(const StudyLogEntry &entry)
{
    if (!isVisible())
        return; // read whole when shown
    if (m_clock.now().date() != m_readOn) {
        reload(); // past midnight: yesterday's future is today
        return;
    }
    // Adds the play to the day read for; this matches the clock's date, because a changed date
    // took the reload path above.
    m_summary.add(entry, m_readOn);
    refresh();
}

void StudyStatsWindow::refresh()
{
    // Uses the read date, not the clock, so the figures and the summary always refer to the same
    // day.
    const QDate today = m_readOn;
    const StudyFigures figures = studyFigures(m_summary.days, today);
    m_summaryLabel->setText(studySummaryText(figures) + QStringLiteral("；今天 ") + hoursAndMinutes(figures.todayMs));
    // The same text goes to the accessible description, so a screen reader hears what is shown.
    m_summaryLabel->setAccessibleDescription(m_summaryLabel->text());
    m_heatMap->setCalendar(heatMapGrid(m_summary.days, today), figures);
    refreshCourse(today);
}

void StudyStatsWindow::refreshCourse(QDate today)
{
    const QString course = m_session.courseName();
    // An empty course name gives the title for no open course instead of "课程：" followed by
    // nothing.
    m_courseBox->setTitle(course.isEmpty() ? QStringLiteral("没有打开的课程") : QStringLiteral("课程：") + course);
    const LearnerOptions &options = m_session.options();
    const CourseProgress progress =
        courseProgress(m_session.course().records(), m_session.plan(),
                       {options.firstStudyCount.toInt(), options.reviewCount.toInt()}, today);
    // The list is rebuilt from nothing on every refresh; the old rows and their bars go with
    // clear().
    m_lessons->clear();
    // Running totals across all lessons, used only for the accessible description below.
    int steps = 0;
    int heard = 0;
    int sentences = 0;
    for (const LessonProgress &lesson : progress.lessons) {
        auto *item = new QTreeWidgetItem(m_lessons, {QString::number(lesson.number), lesson.name, QString(),
                                                     QStringLiteral("%1 / %2").arg(lesson.heard).arg(lesson.sentences)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        auto *bar = new QProgressBar;
        bar->setRange(0, SlotsPerLesson);
        // The bar shows value over maximum, for example "3 / 8" when SlotsPerLesson is 8 and three
        // steps are done.
        bar->setValue(lesson.stepsDone);
        bar->setFormat(QStringLiteral("%v / %m"));
        // Caps the bar at the font's line height plus 2 pixels, so the bars do not make the rows
        // taller than text rows.
        bar->setMaximumHeight(m_lessons->fontMetrics().height() + 2);
        bar->setAccessibleName(QStringLiteral("%1 计划进度 %2 / %3 步").arg(lesson.name).arg(lesson.stepsDone).arg(SlotsPerLesson));
        m_lessons->setItemWidget(item, 2, bar);
        steps += lesson.stepsDone;
        heard += lesson.heard;
        sentences += lesson.sentences;
    }
    // For example, three lessons with 5, 8 and 2 steps done and eight slots each read "共 3 课，计划完成
    // 15 / 24 步".
    m_lessons->setAccessibleDescription(QStringLiteral("共 %1 课，计划完成 %2 / %3 步，已听 %4 / %5 句")
                                            .arg(progress.lessons.size())
                                            .arg(steps)
                                            .arg(progress.lessons.size() * SlotsPerLesson)
                                            .arg(heard)
                                            .arg(sentences));

    QString planText;
    // Checked in this order: no lessons, plan finished, invalid end date, and otherwise today's
    // task day with the end date.
    if (progress.lessons.isEmpty())
        planText = QStringLiteral("本课程没有课。");
    else if (progress.planOver())
        planText = QStringLiteral("学习计划已全部完成。");
    else if (!progress.planEnd.isValid())
        planText = QStringLiteral("计划文件与课程的课数不符，无法推算计划结束的日期。");
    else
        planText = QStringLiteral("今天的任务是计划的第 %1 天；每天完成一天的任务，计划将在 %2 结束（共 %3 天）。")
                       .arg(progress.taskDay)
                       .arg(chineseDate(progress.planEnd))
                       .arg(progress.lastPlanDay);
    // Appended after whichever text was chosen above, for any course that has lessons, when
    // goldenSection is off.
    if (!options.goldenSection && !progress.lessons.isEmpty())
        planText += QStringLiteral("现在是随心所欲学习法：播放不计入计划。");
    m_planEnd->setText(planText);
    m_planEnd->setAccessibleDescription(planText);

    StudyNotesInput notes;
    // Points at the member summary, which outlives the studyNotes call below.
    notes.summary = &m_summary;
    for (const QString &file : m_session.courseFiles())
        notes.courses << courseNameOfFile(file);
    notes.openCourse = course;
    notes.openCourseLearned = progress.learnedPlays;
    notes.logPath = m_logPath;
    notes.readProblem = m_readProblem;
    notes.writeProblem = m_recorder.writeProblem();
    // Each note becomes its own line in the label.
    const QString text = studyNotes(notes).join(QLatin1Char('\n'));
    m_notes->setText(text);
    m_notes->setAccessibleDescription(text);
}

} // namespace lirra

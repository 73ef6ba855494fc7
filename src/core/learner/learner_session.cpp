/*
 * Ties a SentenceLoop, a background lesson-waveform decoder, an optional own-voice recorder and a
 * zero-interval first-play timer to one course, its study plan and its stored settings. load()
 * picks the course from the course folder, then openCourse() resets everything, restores that
 * course's settings, reads the course and plan files and lets chooseTask() open a lesson.
 * openLesson() hands the lesson's active sentences to the loop, opens the lesson's mp3 in the
 * multimedia control and queues the first play. The loop reports back through the host methods,
 * which keep the caption and the plan's counts current. A review, once begun, takes over those
 * callbacks until it ends, and closeCourse() writes the plan and course back.
 */
#include "core/learner/learner_session.h"

#include "core/learner/caption_bar_geometry.h"
#include "core/learner/course_list.h"
#include "core/learner/learner_choices.h"
#include "core/learner/plan_file.h"
#include "core/learner/sentence_text.h"

#include <QDir>

#include <limits>
#include <utility>

namespace lirra {

namespace {
// Tavo is the first settings argument for every read and write here except readAloud's; BookBoot
// holds the course choice shared by all courses, while per-course keys sit under the course name.
const QString Tavo = QStringLiteral("tavo");
const QString BookBoot = QStringLiteral("bookboot");
// Prefixes of the window caption: the free-study one is followed by the lesson name, the plan one
// by the day number, the task, the progress and the lesson name.
const QString CaptionFree = QStringLiteral("Lirra之音 V3.1　　　 课程：");
const QString CaptionPlan = QStringLiteral("Lirra之音 V3.1　　　第 ");
// The course in use by its file name; "file1" keeps its position in the list for older settings.
const QString CourseFileKey = QStringLiteral("file1name");

} // namespace

// m_lessonWave is handed *m_loop, so the loop is created first in this list.
LearnerSession::LearnerSession(const LearnerPorts &ports, QObject *parent)
    : QObject(parent), m_ports(ports),
      m_loop(std::make_unique<SentenceLoop>(ports.control, ports.voice, ports.timers, ports.clock, ports.random)),
      m_firstPlay(ports.timers.createTimer()),
      m_lessonWave(std::make_unique<LessonWave>(ports.control, *m_loop, ports.decoder, ports.timers,
                                                ports.paths.learnerScratchWav()))
{
    // Without a recording control m_ownVoice stays null, and closeCourse checks it before use.
    if (ports.recordingControl)
        m_ownVoice = std::make_unique<OwnVoice>(*ports.recordingControl, ports.timers, ports.paths.recorderWav());
    m_lessonWave->setRunner(ports.waveRunner);
    m_loop->setHost(this);
    // A zero interval runs the first play from the event loop once the current call returns, so
    // openLesson finishes its updates and signals before playSentence; stopping the timer cancels
    // a queued play.
    m_firstPlay->setInterval(0);
    connect(m_firstPlay.get(), &Timer::timeout, this, [this] { m_loop->playSentence(); });
    connect(m_loop.get(), &SentenceLoop::linesChanged, this, [this] {
        // Dictation of another sentence (a new lesson or task) gets its own mask; a repeat of the
        // same sentence keeps what the learner has typed.
        if (m_loop->view() == LearnerView::Dictation && m_textPanel.content == AnswerContent::Mask
            && m_loop->lines().english != m_maskedEnglish)
            showMask();
        emit linesChanged();
        // The mini window's lines are only rebuilt while it is shown; the third value is the
        // caption bar height for the show-Chinese option.
        if (m_miniShown) {
            const SentenceRow row = m_loop->rows().value(m_loop->selectedRow());
            m_miniLines = {row.english, row.chinese, caption_bar::heightTwips(m_options.checks[1])};
            emit miniLinesChanged();
        }
    });
    // The lesson row's learned count is copied from its header record, which sits at the 1-based
    // index - 1; the range checks cover no selected lesson and an index past the records.
    connect(m_loop.get(), &SentenceLoop::learnedChanged, this, [this](int row) {
        if (m_selectedLesson >= 0 && m_selectedLesson < m_lessonRows.size()) {
            const qsizetype header = m_lessonRows[m_selectedLesson].index - 1;
            if (header >= 0 && header < m_course.recordCount())
                m_lessonRows[m_selectedLesson].learned = m_course.records()[header].learnedCount;
        }
        emit learnedChanged(m_selectedLesson, row);
    });
    // stateChanged is emitted only when the button state actually changes.
    connect(m_loop.get(), &SentenceLoop::playingChanged, this, [this](bool playing) {
        if (m_toolbar.playPressed != playing) {
            m_toolbar.playPressed = playing;
            emit stateChanged();
        }
    });
}

LearnerSession::~LearnerSession() = default;

// ---------------------------------------------------------------- load and unload

void LearnerSession::load()
{
    // The course list must come first: it sets m_courseName and m_coursePosition, which openCourse
    // uses for settings and file paths.
    loadCourseList();
    openCourse();
}

void LearnerSession::openCourse()
{
    // Nothing of the course before is shown or written into this one.
    m_firstPlay->stop();
    m_selectedLesson = -1;
    m_lessonRows.clear();
    m_deletedRows.clear();
    m_selectedDeleted = -1;
    m_plan = StudyPlan();
    m_course = Course();
    // The loop drops its lesson so it holds no rows of the course before.
    m_loop->setLesson(nullptr, -1, {});
    // Settings are restored before the course is read because they decide the study mode, which
    // chooseTask depends on.
    restoreSettings();
    // A position of -1 means the folder had no course files: the session stays empty, the signals
    // still go out and chooseTask returns on the empty lesson list.
    if (m_coursePosition >= 0) {
        const QString path = m_ports.paths.courseFilePath(m_courseName);
        const CourseLoadReport report = m_course.loadCourse(path);
        tellCourseProblem(report, path);
        m_lessonRows = fillLessonList(m_course.records());
        // The plan is sized by the lesson count before the plan file fills it in.
        m_plan = StudyPlan(int(m_lessonRows.size()));
        // An unreadable plan file leaves all progress at 0; the file itself is left alone.
        loadPlanFile(m_ports.paths.planFilePath(m_courseName), &m_plan);
    }
    emit courseOpened();
    emit lessonListChanged();
    emit sentenceListsChanged();
    emit waveOptionsChanged();
    emit stateChanged();
    // The lesson is opened after the signals, so the views already show the new course when it
    // loads.
    chooseTask();
}

void LearnerSession::tellCourseProblem(const CourseLoadReport &report, const QString &path)
{
    // Nothing is said for a course read whole; otherwise one of two messages, for an unreadable or
    // a partly read file.
    if (report.read && report.whole)
        return;
    const QString file = QDir::toNativeSeparators(path);
    if (!report.read)
        tell(QStringLiteral("课程文件无法读取：\n%1\n%2").arg(file, report.problem), MessageTitle);
    else
        tell(QStringLiteral("课程文件不完整（其中的记录比它声明的少）：\n%1\n"
                            "能读出的课程照常学习，但本次的学习进度只保留到程序关闭，不会写入这个文件，以免它被更短的文件替换。")
                 .arg(file),
             MessageTitle);
}

void LearnerSession::loadCourseList()
{
    m_courseFiles = courseFileNames(m_ports.paths.courseFolder());
    if (m_courseFiles.isEmpty()) {
        m_coursePosition = -1;
        m_courseName.clear();
        return;
    }
    // By its file name, so that a course file added to the folder does not move the choice; by
    // its position when the name is not stored (older settings) or the file is gone.
    const int named = int(m_courseFiles.indexOf(m_ports.settings.get(Tavo, BookBoot, CourseFileKey)));
    const std::optional<qint64> stored =
        wholeNumber(m_ports.settings.get(Tavo, BookBoot, QStringLiteral("file1"), QStringLiteral("0")));
    // Example: no stored name match, "file1" = "2" and five files give position 2; "file1" = "7"
    // or a non-number gives 0.
    m_coursePosition = named >= 0 ? named : stored && *stored < m_courseFiles.size() ? int(*stored) : 0;
    m_courseName = courseNameOfFile(m_courseFiles[m_coursePosition]);
}

void LearnerSession::restoreSettings()
{
    // Without a course name every read returns its default, so no empty section is read.
    auto get = [this](const char *key, const QString &defaultValue) {
        if (m_courseName.isEmpty())
            return defaultValue;
        return m_ports.settings.get(Tavo, m_courseName, QString::fromLatin1(key), defaultValue);
    };
    // Only "1" and "0" are taken; any other stored text, such as "yes", gives the default.
    auto getCheck = [&](const char *key, bool defaultValue) {
        const QString value = get(key, oneOrZero(defaultValue));
        return value == QLatin1String("1") ? true : value == QLatin1String("0") ? false : defaultValue;
    };
    // Each combo text is checked against its list of choices, with the given text as the fallback.
    m_options.firstStudyCount = choiceOrDefault(get("combotext0", QStringLiteral("5")), planCountChoices(), QStringLiteral("5"));
    m_options.reviewCount = choiceOrDefault(get("combotext1", QStringLiteral("3")), planCountChoices(), QStringLiteral("3"));
    m_options.playsPerSentence = choiceOrDefault(get("combotext2", QStringLiteral("1")), playsPerSentenceChoices(), QStringLiteral("1"));
    m_options.pauseSeconds = choiceOrDefault(get("combotext3", QStringLiteral("0")), pauseChoices(), QStringLiteral("0"));
    m_options.startDay = get("daytext1", QStringLiteral("1"));
    m_options.checks[0] = getCheck("Check20", true);
    m_options.checks[1] = getCheck("Check21", true);
    m_options.checks[2] = getCheck("Check22", false);
    // 朗读中文 decides 中文在前 first; the stored 中文在前 is applied after it.
    m_options.chineseFirstEnabled = m_options.checks[2];
    m_options.checks[3] = getCheck("Check23", false);
    // Random order is on only for exactly "1"; a missing key gives "0".
    m_options.randomOrder = get("option31", QStringLiteral("0")) == QLatin1String("1");
    m_options.playbackWave = getCheck("Check3", true);
    m_options.recordingWave = getCheck("Check1", false);
    // The waveform is drawn only while the playback-wave option is on.
    m_lessonWave->setDrawing(m_options.playbackWave);
    restoreSpeed();
    // The loop receives the options only after all of them are read.
    applyLoopOptions();
    // Setting the study mode has the effects of choosing it, the written pair included.
    chooseStudyMode(get("option11", QStringLiteral("1")) != QLatin1String("1"));
}

void LearnerSession::applyLoopOptions()
{
    LoopOptions loop;
    // The choice texts are turned into numbers here; QString::toInt yields 0 for text that is not
    // a number.
    loop.playsPerSentence = m_options.playsPerSentence.toInt();
    loop.showEnglish = m_options.checks[0];
    loop.showChinese = m_options.checks[1];
    loop.speakChinese = m_options.checks[2];
    loop.chineseFirst = m_options.checks[3];
    loop.randomOrder = m_options.randomOrder;
    m_loop->setOptions(loop);
    m_loop->setPauseSeconds(m_options.pauseSeconds.toDouble());
}

void LearnerSession::unload()
{
    // A second unload does nothing, so the course is closed and saved once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Clearing the review first keeps closeCourse's steps from reaching the reviewer.
    m_review = nullptr; // the window goes: nothing is opened again
    closeCourse();
}

void LearnerSession::closeCourse()
{
    // The order matters: timer, recording, loop, control and waveform stop before anything is
    // written, and the exercise is copied back before the course is saved so its edits reach the
    // file.
    m_firstPlay->stop();
    // An own-voice take being recorded is kept, as its button coming up would keep it.
    if (m_ownVoice && m_ownVoice->isRecording())
        m_ownVoice->stopRecording();
    m_loop->stopAll();
    m_ports.control.mci_command(QStringLiteral("close"));
    m_lessonWave->close();
    // The plan file is written only in the plan study mode.
    if (m_options.goldenSection)
        savePlanReporting();
    if (m_loop->view() == LearnerView::Exercise)
        copyExerciseBack();
    saveCourseReporting();
}

// ---------------------------------------------------------------- plan and lessons

PlayCounts LearnerSession::playCounts() const
{
    return {m_options.firstStudyCount.toInt(), m_options.reviewCount.toInt()};
}

QList<int> LearnerSession::sentenceCounts() const
{
    QList<int> counts;
    counts.reserve(m_lessonRows.size());
    for (const LessonRow &row : m_lessonRows)
        counts.append(int(std::min<qsizetype>(row.sentences, std::numeric_limits<int>::max())));
    return counts;
}

bool LearnerSession::isPlanLessonSelected() const
{
    // Plan lessons are 1-based and rows 0-based: row 2 matches plan lesson 3.
    return m_selectedLesson >= 0 && m_selectedLesson + 1 == m_plan.planLesson();
}

void LearnerSession::chooseTask()
{
    if (m_lessonRows.isEmpty())
        return;
    // In free study the stored "listview1no" is a 1-based row: "4" with three lessons, or a
    // non-number, opens row 0.
    if (!m_options.goldenSection) {
        const std::optional<qint64> stored = wholeNumber(
            m_ports.settings.get(Tavo, m_courseName, QStringLiteral("listview1no"), QStringLiteral("1")));
        const int row = stored && *stored >= 1 && *stored <= m_lessonRows.size() ? int(*stored) - 1 : 0;
        openLesson(row, true);
        return;
    }
    // The plan returns a 1-based lesson; one out of range leaves the lesson unopened.
    const int lesson = m_plan.chooseTask(sentenceCounts(), playCounts());
    if (lesson < 1 || lesson > m_lessonRows.size())
        return;
    openLesson(lesson - 1, true);
}

void LearnerSession::openLesson(int row, bool queueFirstPlay)
{
    // An out-of-range row is ignored and nothing is changed.
    if (row < 0 || row >= m_lessonRows.size())
        return;
    // The exercise on screen belongs to the lesson that is open until now.
    if (m_loop->view() == LearnerView::Exercise)
        copyExerciseBack();
    const LessonRow &lesson = m_lessonRows[row];
    // A revealed dictation answer is hidden again for the new lesson.
    m_loop->setEnglishRevealed(false);
    // lesson.index is the 1-based record index of the lesson header; the sentences come split into
    // active and deleted ones.
    LessonSentences sentences = lessonSentences(m_course.records(), lesson.index);
    m_selectedLesson = row;
    m_loop->setLesson(&m_course.records(), lesson.index - 1, std::move(sentences.active));
    m_deletedRows = std::move(sentences.deleted);
    // The first deleted sentence is selected, or -1 when there are none.
    m_selectedDeleted = m_deletedRows.isEmpty() ? -1 : 0;
    showSentenceText(m_loop->selectedRow());
    // Writing the settings file is the slow part of opening a lesson: only a change is written.
    const QString number = QString::number(lesson.number);
    // Only a changed lesson number is written.
    if (m_ports.settings.get(Tavo, m_courseName, QStringLiteral("listview1no")) != number)
        saveCourseSetting(QStringLiteral("listview1no"), number);

    // The control is set up and its current file stopped and closed before the new file name is
    // given.
    MultimediaControl &control = m_ports.control;
    control.mci_notify(false);
    control.mci_wait(true);
    control.mci_shareable(true);
    control.mci_update_interval(100);
    control.mci_command(QStringLiteral("stop"));
    control.mci_command(QStringLiteral("close"));
    const QString sound = QDir(m_ports.paths.courseMediaFolder(m_courseName)).filePath(lesson.name + QStringLiteral(".mp3"));
    // Kept for the message playFailed shows.
    m_lessonSoundPath = sound;
    control.mci_file_name(sound);
    // A missing lesson sound leaves the control without a file: the first play fails and says so.
    control.mci_command(QStringLiteral("Open"));
    // The waveform copy is decoded in the background; its end draws the sentence, it plays nothing.
    m_lessonWave->decode(sound);
    emit sentenceListsChanged();
    // The open view shows the new lesson.
    if (m_loop->view() == LearnerView::FullText)
        showFullText();
    else if (m_loop->view() == LearnerView::Exercise)
        showExercise();
    // A review reopening a lesson passes false, so no play starts by itself.
    if (queueFirstPlay)
        m_firstPlay->start();
    else
        m_firstPlay->stop();
}

bool LearnerSession::planCheck()
{
    // Returns true in free study or on the plan's lesson; otherwise play stops, the learner is
    // told and the plan's own task is opened again.
    if (!m_options.goldenSection || isPlanLessonSelected())
        return true;
    m_loop->stopAll();
    tell(QStringLiteral("黄金分割记忆法不能自选组别！如果要自选组别，\n可以在选项中将学习模式设置为“随心所欲学习法”"),
         MessageTitle);
    chooseTask();
    return false;
}

// ---------------------------------------------------------------- SentenceLoopHost

void LearnerSession::beginPlay()
{
    // During a review the host gets the row and nothing else is done.
    if (m_review) {
        m_review->reviewPlayStarted(m_loop->selectedRow());
        return;
    }
    if (m_loop->view() == LearnerView::FullText) {
        const QString english = m_loop->rows().value(m_loop->selectedRow()).english;
        // A sentence not found in the full text (-1) leaves the selection as it is.
        const int start = m_fullText.findEnglish(english);
        if (start >= 0)
            emit fullTextSelection(start, int(english.size()));
    }
}

// Returns false only when the plan's task is over, after chooseTask has moved on to the next one.
bool LearnerSession::showCaption()
{
    const QString lessonName = m_lessonRows.value(m_selectedLesson).name;
    if (m_review) {
        m_caption = Caption + QStringLiteral("　　　") + m_review->reviewCaption() + QStringLiteral("　　课程：") + lessonName;
        emit stateChanged();
        return true;
    }
    if (!m_options.goldenSection) {
        m_caption = CaptionFree + lessonName;
        emit stateChanged();
        return true;
    }
    const QList<int> counts = sentenceCounts();
    if (m_plan.isTaskOver(counts, playCounts())) {
        chooseTask();
        return false;
    }
    m_caption = planCaption(m_plan.currentSlot(), counts);
    emit stateChanged();
    return true;
}

QString LearnerSession::planCaption(int slot, const QList<int> &counts) const
{
    // When the plan is over there is no current slot: the caption shows the last one.
    if (m_plan.isPlanOver())
        slot = m_plan.slotCount() - 1;
    // A plan lesson outside the list counts 0 sentences.
    const int sentences = counts.value(m_plan.planLesson() - 1, 0);
    const qint64 task = m_plan.requiredPlays(slot, sentences, playCounts());
    return CaptionPlan + QString::number(m_plan.planDay()) + QStringLiteral(" 天任务：") + QString::number(task)
           + QStringLiteral("　已学：") + QString::number(m_plan.slotProgress().value(slot))
           + QStringLiteral("　　课程：") + m_lessonRows.value(m_selectedLesson).name;
}

void LearnerSession::playCounted()
{
    const bool dictation = m_loop->view() == LearnerView::Dictation;
    // In dictation a play counts only when m_dictationStepToCount was set; it is reset on every
    // call, so one step counts at most once.
    const bool counts = !dictation || m_dictationStepToCount;
    m_dictationStepToCount = false;
    // A review's plays raise the learned counts and reach the study log, never the plan.
    if (!counts || m_review || !m_options.goldenSection || !isPlanLessonSelected())
        return;
    m_plan.countPlay();
    m_caption = planCaption(m_plan.currentSlot(), sentenceCounts());
    emit stateChanged();
}

void LearnerSession::playFailed()
{
    // The play button is shown as up again before the warning appears.
    m_toolbar.playPressed = false;
    emit stateChanged();
    m_ports.messages.showMessage(
        QStringLiteral("课文的声音文件无法播放（文件不存在、是空文件或已损坏），播放已停止，本次没有计入已学：\n%1")
            .arg(QDir::toNativeSeparators(m_lessonSoundPath)),
        MessageTitle, MessageIcon::Warning);
}

void LearnerSession::sentenceAdvanced(int row)
{
    showSentenceText(row);
    emit sentenceSelected(row);
    // The reviewer is told after the sentence text and selection are updated.
    if (m_review)
        m_review->reviewRoundEnded(row);
}

void LearnerSession::showSentenceText(int row)
{
    const SentenceRow sentence = m_loop->rows().value(row);
    // English and Chinese are joined with no separator.
    m_sentenceText = sentence.english + sentence.chinese;
}

// ---------------------------------------------------------------- toolbar and keys

void LearnerSession::clickLesson(int row)
{
    openLesson(row, true);
}

void LearnerSession::selectSentence(int row)
{
    // Selecting the row already selected does nothing, so the boundary shift is kept.
    if (row < 0 || row >= m_loop->rows().size() || row == m_loop->selectedRow())
        return;
    m_loop->selectRow(row);
    showSentenceText(row);
    resetBoundaryShift();
    emit sentenceSelected(row);
}

void LearnerSession::clickSentence(int row)
{
    if (row < 0 || row >= m_loop->rows().size())
        return;
    showSentenceText(row);
    // The loop decides which row ends up selected, so that row is what is emitted.
    m_loop->playRowOnce(row);
    emit sentenceSelected(m_loop->selectedRow());
    resetBoundaryShift();
}

// ---------------------------------------------------------------- review of chosen sentences

void LearnerSession::beginReview(ReviewHost *host)
{
    if (m_loop->view() == LearnerView::Exercise)
        copyExerciseBack();
    // The place before the review is kept only on the first call, so a second beginReview does not
    // overwrite it with a review lesson.
    if (!m_review) {
        m_lessonBeforeReview = m_selectedLesson;
        m_sentenceBeforeReview = m_loop->selectedRow();
    }
    m_review = host;
    m_firstPlay->stop();
    m_loop->stopAll();
    m_panel = LearnerPanel::Review;
    // A review always plays in the browse view, with both lines shown and the play and step
    // buttons enabled.
    m_loop->setView(LearnerView::Browse);
    m_loop->setSinglePlay(false);
    m_loop->resetRepeatCount();
    m_loop->setLinesVisible(true, true);
    m_textPanel.readAloudVisible = false;
    m_toolbar.playEnabled = true;
    m_toolbar.sentenceStepsEnabled = true;
    emit stateChanged();
}

void LearnerSession::openReviewLesson(int lessonRow, QList<SentenceRow> rows, bool queuePlay)
{
    // Outside a review this does nothing.
    if (!m_review)
        return;
    openLesson(lessonRow, queuePlay);
    // The lesson's rows are replaced by the review's chosen sentences, with the first one
    // selected.
    m_loop->replaceRows(std::move(rows), 0);
    showSentenceText(m_loop->selectedRow());
    emit sentenceListsChanged();
}

void LearnerSession::endReview()
{
    ReviewHost *host = m_review;
    if (!host)
        return;
    // The review is cleared before reopening the lesson so the loop's callbacks no longer reach
    // the host.
    m_review = nullptr;
    m_firstPlay->stop();
    m_loop->stopAll();
    m_panel = LearnerPanel::Lists;
    if (m_lessonBeforeReview >= 0) {
        // The lesson open before the review is reopened without a queued play, with its sentence
        // selected again.
        openLesson(m_lessonBeforeReview, false);
        m_loop->selectRow(m_sentenceBeforeReview);
        showSentenceText(m_loop->selectedRow());
        emit sentenceSelected(m_loop->selectedRow());
    }
    // The host is told only after the lesson before the review is restored.
    host->reviewEnded();
    emit stateChanged();
}

// ---------------------------------------------------------------- answer box

void LearnerSession::showMask()
{
    // The masked English is remembered so a repeat of the same sentence keeps the learner's
    // typing.
    m_maskedEnglish = m_loop->lines().english;
    m_loop->setLinesVisible(false, m_loop->lines().chineseVisible);
    m_answerText = dictationMask(m_maskedEnglish);
    m_textPanel.content = AnswerContent::Mask;
    emit answerChanged();
}

void LearnerSession::showFullText()
{
    // The full text is rebuilt from the loop's current rows, so a reopened lesson shows its own
    // text.
    m_fullText = fillFullText(m_loop->rows());
    m_answerText = m_fullText.plainText();
    m_textPanel.content = AnswerContent::FullText;
    m_textPanel.answerReadOnly = true;
    emit answerChanged();
}

void LearnerSession::showExercise()
{
    // The header index is -1 when no lesson is selected, which gives an empty exercise.
    const qsizetype header = m_selectedLesson >= 0 ? m_lessonRows[m_selectedLesson].index - 1 : -1;
    m_exerciseRtf = header >= 0 && header < m_course.recordCount() ? m_course.records()[header].bodyText() : QString();
    m_textPanel.content = AnswerContent::Exercise;
    m_textPanel.answerReadOnly = false;
    m_textPanel.readAloudVisible = true;
    // An exercise plays one sentence at a time and disables the play and step buttons.
    m_loop->setSinglePlay(true);
    m_toolbar.playEnabled = false;
    m_toolbar.sentenceStepsEnabled = false;
    emit answerChanged();
}

void LearnerSession::copyExerciseBack()
{
    if (!m_exerciseSource || m_selectedLesson < 0)
        return;
    const std::optional<QString> edited = m_exerciseSource();
    if (!edited)
        return; // an unedited exercise keeps its bytes
    const qsizetype header = m_lessonRows[m_selectedLesson].index - 1;
    if (header >= 0 && header < m_course.recordCount()) {
        // The edited text goes into the record, so the next saveCourse writes it.
        m_course.records()[header].setBodyText(*edited);
        m_exerciseRtf = *edited;
    }
}

void LearnerSession::showDictationAnswer(bool shown)
{
    // Outside dictation the answer is not revealed.
    if (m_loop->view() != LearnerView::Dictation)
        return;
    m_loop->setEnglishRevealed(shown);
    m_loop->setLinesVisible(shown, m_loop->lines().chineseVisible);
}

void LearnerSession::readAloud(const QString &selectedText)
{
    // The time appended makes two reads of the same text at different seconds store different
    // values.
    m_ports.settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("wordspeat"),
                          selectedText + m_ports.timeOfDay.now().toString(QStringLiteral("HH:mm:ss")));
}

// ---------------------------------------------------------------- course choice and saving

void LearnerSession::chooseCourse(int position)
{
    // Choosing the course already open, an out-of-range position or any choice after unload does
    // nothing.
    if (m_unloaded || position < 0 || position >= m_courseFiles.size() || position == m_coursePosition)
        return;
    // A review belongs to the course it reviews: it ends without opening its lesson again.
    ReviewHost *review = std::exchange(m_review, nullptr);
    if (review)
        m_panel = LearnerPanel::Lists;
    closeCourse();
    m_coursePosition = position;
    m_courseName = courseNameOfFile(m_courseFiles[position]);
    // Both position and name are saved, matching the two keys loadCourseList reads.
    m_ports.settings.save(Tavo, BookBoot, QStringLiteral("file1"), QString::number(position));
    m_ports.settings.save(Tavo, BookBoot, CourseFileKey, m_courseFiles[position]);
    openCourse();
    if (review)
        review->reviewEnded();
}

void LearnerSession::saveCourseSetting(const QString &key, const QString &value)
{
    // Without a course name nothing is saved.
    if (!m_courseName.isEmpty())
        m_ports.settings.save(Tavo, m_courseName, key, value);
}

bool LearnerSession::saveCourseReporting()
{
    // A course that was not read whole is never written back; the learner was told at its load.
    if (m_coursePosition < 0 || !m_course.isWritable())
        return false;
    QString error;
    if (m_course.saveCourse(&error))
        return true;
    m_ports.messages.showMessage(QStringLiteral("课程文件保存失败，学习记录没有存入文件！\n%1\n%2").arg(m_course.path(), error),
                                 MessageTitle, MessageIcon::Warning);
    return false;
}

bool LearnerSession::savePlanReporting()
{
    // With no course there is no plan file to write.
    if (m_coursePosition < 0)
        return false;
    QString error;
    const QString path = m_ports.paths.planFilePath(m_courseName);
    if (savePlanFile(path, m_plan, &error))
        return true;
    m_ports.messages.showMessage(QStringLiteral("学习计划文件保存失败，学习进度没有存入文件！\n%1\n%2").arg(path, error),
                                 MessageTitle, MessageIcon::Warning);
    return false;
}

void LearnerSession::tell(const QString &text, const QString &title)
{
    m_ports.messages.showMessage(text, title, MessageIcon::Information);
}

} // namespace lirra

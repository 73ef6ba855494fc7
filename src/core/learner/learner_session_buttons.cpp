// LearnerSession: the toolbar buttons and the hot keys. Every button runs the same prologue, then
// its own handler from one table keyed by the button's key text.

#include "core/learner/learner_session.h"

#include "core/desktop/program_page.h"

#include <QHash>
#include <QSet>

namespace lirra {

namespace {
using Handler = void (LearnerSession::*)();
} // namespace

// Every toolbar button comes through here. A shared prologue first undoes what the previous view
// or step switched, then the handler looked up by the button's text runs. A key with no handler
// runs only the prologue. stateChanged is emitted once at the end, after the handler, so the
// window redraws the final state.
void LearnerSession::press(const QString &key)
{
    // Before any button: a button that leaves the review ends it, the exercise on screen goes
    // into its lesson, the buttons a view turned off come back, a shown dictation answer is
    // hidden again.
    static const QSet<QString> keptInReview{QStringLiteral("播放"), QStringLiteral("上句"), QStringLiteral("下句"),
                                            QStringLiteral("录音机"), QStringLiteral("放音"), QStringLiteral("帮助"),
                                            QStringLiteral("主页")};
    // Play, the sentence steps, the recorder, playback, help and the home page leave a running
    // review alone. Any other key ends it before its handler opens a view or lesson, including a
    // key with no handler.
    if (m_review && !keptInReview.contains(key))
        endReview();
    // The exercise text is taken back while the loop still reports the exercise view, before any
    // handler changes the view.
    if (m_loop->view() == LearnerView::Exercise)
        copyExerciseBack();
    m_textPanel.readAloudVisible = false;
    m_toolbar.playEnabled = true;
    m_toolbar.sentenceStepsEnabled = true;
    m_loop->setEnglishRevealed(false);
    m_dictationStepToCount = false;

    // "录音机" and "放音" belong to the own-voice recording, which the window binds directly.
    static const QHash<QString, Handler> handlers{
        {QStringLiteral("句库"), &LearnerSession::showListsView},
        {QStringLiteral("浏览"), &LearnerSession::showBrowseView},
        {QStringLiteral("小窗口"), &LearnerSession::showMiniView},
        {QStringLiteral("听写"), &LearnerSession::showDictationView},
        {QStringLiteral("全文"), &LearnerSession::showFullTextView},
        {QStringLiteral("习题"), &LearnerSession::showExerciseView},
        {QStringLiteral("选项"), &LearnerSession::showOptionsPanel},
        {QStringLiteral("播放"), &LearnerSession::f8},
        {QStringLiteral("上句"), &LearnerSession::previousSentence},
        {QStringLiteral("下句"), &LearnerSession::nextSentence},
        {QStringLiteral("前课"), &LearnerSession::previousLesson},
        {QStringLiteral("后课"), &LearnerSession::nextLesson},
        {QStringLiteral("帮助"), &LearnerSession::openHelp},
        {QStringLiteral("主页"), &LearnerSession::openHomePage},
    };
    // QHash::value gives a null member pointer for a missing key, so "录音机", "放音" and unknown texts
    // call nothing here.
    if (const Handler handler = handlers.value(key))
        (this->*handler)();
    emit stateChanged();
}

// A view of the text panel that plays the sentence loop, repeats counted from 0.
void LearnerSession::enterPlayingView(LearnerView view)
{
    m_panel = LearnerPanel::Text;
    m_loop->setView(view);
    m_loop->setSinglePlay(false);
    m_loop->resetRepeatCount();
}

// The sound is stopped before the loop leaves its playing view, so nothing keeps playing behind
// the lists.
void LearnerSession::showListsView()
{
    m_panel = LearnerPanel::Lists;
    m_loop->stopAll();
    m_loop->setSinglePlay(false);
    m_loop->setView(LearnerView::Lists);
    m_loop->resetRepeatCount();
}

void LearnerSession::showBrowseView()
{
    enterBrowseView(false);
}

void LearnerSession::showMiniView()
{
    enterBrowseView(true);
    emit miniRequested();
}

// The browse view, in the main panel or the mini bar, shows both lines centred and hides the
// answer box and its button.
void LearnerSession::enterBrowseView(bool mini)
{
    enterPlayingView(LearnerView::Browse);
    m_loop->setLinesVisible(true, true);
    m_textPanel.linesCentred = true;
    m_textPanel.answer = AnswerPlacement::Hidden;
    m_textPanel.thinLineVisible = false;
    m_textPanel.answerButtonVisible = false;
    // The bar gets its lines from the play, before it is asked to open.
    if (mini)
        m_miniShown = true;
    // The layout is published before planCheck, so the panel is already redrawn when planCheck
    // shows its message and picks the task.
    emit stateChanged();
    if (planCheck())
        m_loop->playSentence();
}

void LearnerSession::showDictationView()
{
    enterPlayingView(LearnerView::Dictation);
    m_loop->setLinesVisible(false, true);
    m_textPanel.linesCentred = false;
    m_textPanel.answer = AnswerPlacement::Dictation;
    m_textPanel.answerToolTip = QStringLiteral("按回车检查对错！");
    m_textPanel.answerReadOnly = false;
    m_textPanel.content = AnswerContent::Empty;
    m_answerText.clear();
    m_textPanel.thinLineVisible = true;
    m_textPanel.answerButtonVisible = true;
    emit stateChanged();
    emit answerChanged();
    if (planCheck())
        m_loop->playSentence();
    // The view is read again after planCheck and the play, so the mask is built only if dictation
    // is still the view.
    if (m_loop->view() == LearnerView::Dictation)
        showMask();
}

// Unlike enterPlayingView, the plan check and the first play come before the panel switches to
// text.
void LearnerSession::showFullTextView()
{
    m_loop->setView(LearnerView::FullText);
    m_loop->setSinglePlay(false);
    m_loop->resetRepeatCount();
    if (planCheck())
        m_loop->playSentence();
    m_panel = LearnerPanel::Text;
    m_loop->setLinesVisible(false, false);
    m_textPanel.answerButtonVisible = false;
    m_textPanel.answer = AnswerPlacement::Page;
    showFullText();
}

// The exercise view stops all sound and skips the plan check; nothing plays here.
void LearnerSession::showExerciseView()
{
    m_textPanel.answerToolTip.clear();
    m_loop->stopAll();
    m_loop->setView(LearnerView::Exercise);
    m_panel = LearnerPanel::Text;
    m_loop->setLinesVisible(false, false);
    m_textPanel.answerButtonVisible = false;
    m_textPanel.answer = AnswerPlacement::Page;
    showExercise();
}

// Single play is switched on while the options are shown. The playing views, the lists view and
// moveBoundary set it back to false.
void LearnerSession::showOptionsPanel()
{
    m_panel = LearnerPanel::Options;
    m_loop->stopAll();
    m_loop->setSinglePlay(true);
}

void LearnerSession::previousSentence() { sentenceButton(m_loop->previousRow()); }
void LearnerSession::nextSentence() { sentenceButton(m_loop->nextRow()); }

// "上句" and "下句" start the sentence's repeats and its boundary shifts from 0; F9 and F10 do not.
void LearnerSession::sentenceButton(int row)
{
    if (!m_loop->rows().isEmpty())
        stepSentence(row);
    m_loop->resetRepeatCount();
    resetBoundaryShift();
}

void LearnerSession::previousLesson() { stepLesson(-1); }
void LearnerSession::nextLesson() { stepLesson(1); }
void LearnerSession::openHelp()
{
    if (m_ports.launcher)
        showHelp(*m_ports.launcher, m_ports.settings, m_ports.paths.dataFolder(), HelpCaller::Learner);
}

void LearnerSession::openHomePage()
{
    if (m_ports.launcher)
        showProductPage(*m_ports.launcher, m_ports.settings, m_ports.paths.dataFolder(), ProductPage::Home);
}

// F9 and F10 return true even on an empty list, so the key is consumed while nothing happens.
bool LearnerSession::hotKey(int key)
{
    switch (key) {
    case Qt::Key_F1:
        m_loop->toggleEnglishLine();
        return true;
    case Qt::Key_F2:
        m_loop->toggleChineseLine();
        return true;
    case Qt::Key_F8:
        f8();
        return true;
    case Qt::Key_F9:
        if (!m_loop->rows().isEmpty())
            stepSentence(m_loop->previousRow());
        return true;
    case Qt::Key_F10:
        if (!m_loop->rows().isEmpty())
            stepSentence(m_loop->nextRow());
        return true;
    default:
        return false;
    }
}

// One key toggles three states. It checks sound first, then speech, so a playing sound is stopped
// before speech is considered; only when both are quiet does it play.
void LearnerSession::f8()
{
    if (m_ports.control.mci_mode() != MultimediaControl::ModeStopped)
        m_loop->stopSound();
    else if (m_ports.voice.tts_is_speaking())
        m_loop->silenceSpeech();
    else
        m_loop->playSentence();
}

void LearnerSession::stepSentence(int row)
{
    m_loop->selectRow(row);
    showSentenceText(m_loop->selectedRow());
    emit sentenceSelected(m_loop->selectedRow());
    const bool dictation = m_loop->view() == LearnerView::Dictation;
    // The flag is true only in dictation, so the plan counts this step once, with its first heard
    // play.
    m_dictationStepToCount = dictation;
    // A dictation answer revealed for the previous row is hidden before the new row plays.
    m_loop->setEnglishRevealed(false);
    m_loop->playSentence();
    if (dictation)
        showMask();
}

// Example: with lesson 0 selected and delta -1, the target is -1, so nothing opens. In the
// exercise view, the buttons the prologue enabled are disabled again.
void LearnerSession::stepLesson(int delta)
{
    const int target = m_selectedLesson + delta;
    if (m_selectedLesson < 0 || target < 0 || target >= m_lessonRows.size()) {
        restoreExerciseButtons();
        return;
    }
    // The lesson opens without a queued first play because it is played directly on the next line.
    openLesson(target, false);
    m_loop->playSentence();
}

void LearnerSession::restoreExerciseButtons()
{
    if (m_loop->view() != LearnerView::Exercise)
        return;
    m_toolbar.playEnabled = false;
    m_toolbar.sentenceStepsEnabled = false;
    m_textPanel.readAloudVisible = true;
}

} // namespace lirra

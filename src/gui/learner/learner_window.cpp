/*
 * Builds the learner window from the given media and ports, connects LearnerSession to the
 * toolbar, the stacked panels, the waveform strip and the caption bar, and redraws them all from
 * the session's state. The constructor builds the parts in dependency order: dialogs and wave
 * runner, then the session, hard sentences, toolbar and stats, then the client surface, and last
 * bindSession. Layout is computed in one pass: layoutInput gathers twip sizes from the window and
 * the session's options, learner_layout::layOut turns them into rectangles, and layOutWindow hands
 * these to each part. Mini mode hides the window behind the caption bar until the bar's
 * backRequested or an activation brings it back; m_closing stops that return once closing has
 * begun.
 */
#include "gui/learner/learner_window.h"

#include "core/common/thread_pool_runner.h"
#include "gui/common/key_preview_filter.h"
#include "gui/common/named_widget.h"
#include "gui/common/toolbar_overflow_names.h"
#include "gui/learner/caption_bar.h"
#include "gui/learner/hard_sentence_controls.h"
#include "gui/learner/learner_lists_panel.h"
#include "gui/learner/learner_options_panel.h"
#include "gui/learner/learner_text_panel.h"
#include "gui/learner/learner_toolbar.h"
#include "gui/learner/learner_wave_strip.h"
#include "gui/learner/wave_view.h"
#include "gui/stats/study_stats.h"
#include "gui/common/volume_slider_binder.h"
#include "gui/widgets/answer_box.h"
#include "gui/widgets/desktop_file_dialogs.h"
#include "gui/widgets/desktop_launcher.h"
#include "gui/widgets/image_list3.h"
#include "gui/widgets/menu_decoration.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QResizeEvent>
#include <QStackedWidget>

#include <algorithm>

namespace lirra {

using gui::named;

// m_clock refers to the injected clock when there is one, otherwise to the window's own
// m_systemClock.
LearnerWindow::LearnerWindow(const AppPaths &paths, const SettingsStore &settings, LearnerMedia media,
                             MessageSink &messages, QWidget *parent)
    : QMainWindow(parent), m_paths(paths), m_settings(settings), m_media(std::move(media)), m_messages(messages),
      m_clock(m_media.clock ? *m_media.clock : m_systemClock)
{
    setObjectName(QStringLiteral("goodgirl"));
    setWindowTitle(LearnerSession::Caption);
    setAccessibleName(LearnerSession::Caption);
    // control and voice are dereferenced without a check, so both must be non-null;
    // recordingControl, decoder and mixer may be null.
    m_media.control->setObjectName(QStringLiteral("MMControl1"));
    if (m_media.recordingControl)
        m_media.recordingControl->setObjectName(QStringLiteral("MMControl2"));
    m_launcher = std::make_unique<gui::DesktopLauncher>(this);
    // A desktop dialog port is made only when none was injected; m_dialogs wraps whichever one is
    // in use.
    if (!m_media.dialogs)
        m_ownDialogs = std::make_unique<gui::DesktopFileDialogs>(this);
    m_dialogs = std::make_unique<RememberedFolderDialogs>(m_media.dialogs ? *m_media.dialogs : *m_ownDialogs, m_settings,
                                                          QStringLiteral("tavo"));
    // Made before the session, which receives a pointer to it; it is declared before m_session, so
    // it is destroyed after it.
    m_waveRunner = std::make_unique<ThreadPoolRunner>();

    // decoder, recordingControl, launcher, runner and dialogs are passed as raw pointers; decoder
    // and recordingControl may be null.
    m_session = std::make_unique<LearnerSession>(LearnerPorts{*m_media.control, *m_media.voice, m_timers, m_clock,
                                                              m_timeOfDay, m_random, m_messages, m_settings, m_paths,
                                                              m_media.decoder.get(), m_media.recordingControl.get(),
                                                              m_launcher.get(), m_waveRunner.get(),
                                                              m_dialogs.get()});
    m_hardSentences = std::make_unique<LearnerHardSentences>(*m_session, m_wallClock, m_messages);
    // The toolbar is told whether a recording control exists; addToolBar makes the window its
    // parent.
    m_toolbar = new LearnerToolbar(*m_session, *m_hardSentences, m_media.recordingControl != nullptr);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_stats = std::make_unique<StudyStats>(*m_session, m_paths, this);
    // The size callback reads m_panels when it is called; m_panels is only assigned a few lines
    // below.
    m_stats->addButton(m_toolbar, m_toolbar->action(QStringLiteral("选项")), [this] { return m_panels->size(); });
    // The controls are placed by the layout formulas, in twips, on one client surface.
    auto *client = named(new QWidget, QStringLiteral("client"), QStringLiteral("学习区"));
    m_panels = named(new QStackedWidget(client), QStringLiteral("panels"), QStringLiteral("面板"));
    m_listsPanel = new LearnerListsPanel(*m_session);
    // Lets the text panel ask for a full layout computed from the window's current size and
    // options.
    m_textPanel = new LearnerTextPanel(*m_session, [this] { return learner_layout::layOut(layoutInput()); });
    m_optionsPanel = new LearnerOptionsPanel(*m_session);
    // refreshState picks the current panel by pointer, so this insertion order only fixes the
    // stack indices.
    m_panels->addWidget(m_listsPanel);
    m_panels->addWidget(m_textPanel);
    m_panels->addWidget(m_optionsPanel);
    // The review panel belongs to the toolbar's hard-sentence controls but is shown in this stack.
    m_panels->addWidget(m_toolbar->hardSentenceControls()->panel());
    m_waveStrip = new LearnerWaveStrip(*m_session, *m_toolbar, client);
    // The wanted splitter position is clamped to the current outer width, then the whole window is
    // laid out again.
    connect(m_listsPanel, &LearnerListsPanel::splitterDragged, this, [this](int wantedLeftTwips) {
        m_splitterLeftTwips = learner_layout::clampSplitterLeft(wantedLeftTwips, layoutInput().outerWidthTwips);
        layOutWindow();
    });
    setCentralWidget(client);
    setMinimumSize(learner_layout::MinimumClientPixels);
    m_captionBar = std::make_unique<CaptionBar>();
    // Runs after every panel and the caption bar exist, because the connections and the exercise
    // source use them.
    bindSession();
    // The filter is parented to the window; the listed keys go to hotKey, and speed characters go
    // to speedKeyPressed.
    new gui::KeyPreviewFilter(
        this, {Qt::Key_F1, Qt::Key_F2, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10},
        [this](int key) { m_session->hotKey(key); }, [this](QChar speed) { m_session->speedKeyPressed(speed); });
    // Draws the initial state before load; load refreshes again after the course is read.
    refreshState();
    m_textPanel->refreshLines();
}

LearnerWindow::~LearnerWindow()
{
    // Set first so that anything closing the caption bar during unload cannot show the window
    // again.
    m_closing = true;
    m_session->unload();
}

void LearnerWindow::bindSession()
{
    LearnerSession *s = m_session.get();
    // The session pulls the edited exercise from the text panel when it needs it.
    s->setExerciseSource([this] { return m_textPanel->editedExercise(); });
    connect(s, &LearnerSession::courseOpened, m_hardSentences.get(), &LearnerHardSentences::courseLoaded);
    connect(s, &LearnerSession::stateChanged, this, &LearnerWindow::refreshState);
    // Changing the wave options changes which wave views the layout gives room to, so the window
    // is laid out again.
    connect(s, &LearnerSession::waveOptionsChanged, this, &LearnerWindow::layOutWindow);
    connect(s, &LearnerSession::miniLinesChanged, this, &LearnerWindow::refreshMiniLines);
    // Mini mode: the caption bar opens and the learner window hides until the bar asks to come
    // back.
    connect(s, &LearnerSession::miniRequested, this, [this] {
        m_captionBar->open();
        hide();
    });
    connect(m_captionBar.get(), &CaptionBar::backRequested, this, &LearnerWindow::showFromCaptionBar);
}

void LearnerWindow::refreshMiniLines()
{
    const MiniLines &lines = m_session->miniLines();
    m_captionBar->setUpperLine(lines.upper);
    m_captionBar->setLowerLine(lines.lower);
    m_captionBar->setHeightTwips(lines.heightTwips);
}

// "↓" or any other close of the bar: the learner window comes back, and the loop stops writing
// to the bar. Never a quit, even though the learner window was hidden.
void LearnerWindow::showFromCaptionBar()
{
    // Once closing has started, a caption bar close must not show the window again.
    if (m_closing)
        return;
    // Tells the session the bar is no longer shown.
    m_session->setMiniShown(false);
    show();
    raise();
    activateWindow();
}

void LearnerWindow::bringBack()
{
    // showFromCaptionBar is called below in any case, which also covers a bar that was already
    // closed.
    if (m_captionBar->isVisible())
        m_captionBar->close();
    showFromCaptionBar();
    // Clears only the minimized flag, keeping any other state such as maximized, and makes the
    // window active.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void LearnerWindow::changeEvent(QEvent *event)
{
    // The user returning to the window ends mini mode in the session.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_session->setMiniShown(false);
    QMainWindow::changeEvent(event);
}

void LearnerWindow::load()
{
    // Named before the mixer's message box can show.
    nameToolbarOverflowButtons(this);
    // The sliders are bound before the course and settings load.
    setUpVolumeSliders();
    m_session->load();
    refreshState();
    // Installed last and uninstalled in closeEvent; m_menuDecoration stays null until this point.
    m_menuDecoration = new gui::MenuDecoration(this, gui::learnerImageList3(), this);
    m_menuDecoration->install();
}

void LearnerWindow::setUpVolumeSliders()
{
    // Without a mixer the sliders stay unbound and m_volume stays null.
    if (!m_media.mixer)
        return;
    // clsVolume takes over the mixer, so m_media.mixer is empty afterwards.
    m_volume = std::make_unique<clsVolume>(std::move(m_media.mixer), m_messages);
    m_toolbar->volumeSliders()->bind(*m_volume);
}

// ---------------------------------------------------------------- drawing the session's state

void LearnerWindow::refreshState()
{
    const LearnerSession &s = *m_session;
    setWindowTitle(s.caption());
    // Lists, Text and Review map to their own widgets; any other panel value shows the options
    // panel.
    m_panels->setCurrentWidget(s.panel() == LearnerPanel::Lists    ? m_listsPanel
                               : s.panel() == LearnerPanel::Text   ? m_textPanel
                               : s.panel() == LearnerPanel::Review ? m_toolbar->hardSentenceControls()->panel()
                                                                    : m_optionsPanel);
    m_toolbar->refresh(s.toolbar(), s.view(), s.panel());
    m_textPanel->refreshState();
    m_optionsPanel->refresh(s.options());
}

// ---------------------------------------------------------------- layout

learner_layout::Input LearnerWindow::layoutInput() const
{
    // The outer size comes from the layout's conversion of size(); the inner width is width()
    // converted directly.
    const QSize outer = learner_layout::outerSizeTwips(size());
    learner_layout::Input input;
    input.outerWidthTwips = outer.width();
    input.outerHeightTwips = outer.height();
    input.innerWidthTwips = toTwips(width());
    input.playbackWave = m_session->options().playbackWave;
    input.recordingWave = m_session->options().recordingWave;
    // The stored splitter position is clamped again because the window may have shrunk since the
    // last drag.
    input.splitterLeftTwips = learner_layout::clampSplitterLeft(m_splitterLeftTwips, outer.width());
    // The English line is as wide as the thin line under it, or as the panel allows.
    input.englishLineWidthTwips = std::min(learner_layout::ThinLineLengthTwips, outer.width() - 195 - 120);
    // Page maps to Page; any other placement maps to Dictation.
    input.answerPlace = m_session->textPanel().answer == AnswerPlacement::Page ? learner_layout::AnswerPlace::Page
                                                                               : learner_layout::AnswerPlace::Dictation;
    // The answer box needs at least one text line plus 12 pixels, converted to twips.
    input.answerMinHeightTwips = toTwips(m_textPanel->answerBox()->fontMetrics().height() + 12);
    // optionFrameSizesTwips must hold at least as many entries as the options panel has frames.
    for (std::size_t i = 0; i < m_optionsPanel->frames().size(); ++i) {
        const QSize wanted = m_optionsPanel->frames()[i]->sizeHint();
        input.optionFrameSizesTwips[i] = QSize(toTwips(wanted.width()), toTwips(wanted.height()));
    }
    return input;
}

void LearnerWindow::layOutWindow()
{
    // Resize events and session signals can arrive before the central widget is set or while the
    // window is minimized; both cases are skipped.
    if (isMinimized() || !centralWidget())
        return;
    const learner_layout::Layout l = learner_layout::layOut(layoutInput());
    // Example: with a toolbar 30 px tall the client sits at y 30, so dy is -30 and every formula
    // rectangle moves 30 px up into the client's coordinates.
    const int dy = -centralWidget()->y(); // the formulas count from the top of the toolbar
    m_waveStrip->layOut(l, dy);
    // One stacked panel area: the list panel's rectangle, within the window.
    QRect panels = toPixels(l.picture1).translated(0, dy);
    panels.setRight(std::min(panels.right(), centralWidget()->width() - 1));
    m_panels->setGeometry(panels);
    m_listsPanel->layOut(l);
    // The frames live inside the stack, which is placed at picture1; each frame is moved by
    // picture3's offset from picture1, e.g. (0,40) when picture3 lies 40 px lower.
    const QPoint optionsOffset = toPixels(l.picture3).topLeft() - toPixels(l.picture1).topLeft();
    for (std::size_t i = 0; i < m_optionsPanel->frames().size(); ++i)
        m_optionsPanel->frames()[i]->setGeometry(toPixels(l.optionFrames[i]).translated(optionsOffset));
    m_textPanel->layOut();
    m_toolbar->layOut(l);
}

void LearnerWindow::resizeEvent(QResizeEvent *event)
{
    // The base class records the new size first, and the layout then reads it.
    QMainWindow::resizeEvent(event);
    layOutWindow();
}

// ---------------------------------------------------------------- events

void LearnerWindow::closeEvent(QCloseEvent *event)
{
    // Set first so the caption bar's close below cannot show the window again.
    m_closing = true;
    // The decoration exists only once load has run.
    if (m_menuDecoration)
        m_menuDecoration->uninstall();
    m_captionBar->close();
    m_session->unload();
    event->accept();
}

} // namespace lirra

#include "gui/learner/learner_window.h"

#include "core/common/song_ti.h"
#include "gui/common/key_preview_filter.h"
#include "gui/common/named_widget.h"
#include "gui/common/toolbar_overflow_names.h"
#include "gui/widgets/image_list3.h"
#include "gui/widgets/menu_decoration.h"

#include "core/common/thread_pool_runner.h"
#include "gui/common/volume_slider_binder.h"
#include "gui/learner/caption_bar.h"
#include "gui/learner/learner_options_panel.h"
#include "gui/learner/learner_toolbar.h"
#include "gui/learner/wave_view.h"
#include "gui/widgets/desktop_file_dialogs.h"
#include "gui/widgets/desktop_launcher.h"
#include "gui/learner/sentence_edit_controls.h"
#include "gui/learner/learner_answer_box.h"
#include "gui/widgets/answer_box.h"
#include "gui/widgets/rich_text_box.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace lirra {

namespace {

using gui::named;

QColor toQColor(RgbColor c) { return QColor(c.red, c.green, c.blue); }

QTreeWidget *makeList(const QString &objectName, const QString &accessibleName, const QStringList &columns)
{
    auto *list = named(new QTreeWidget, objectName, accessibleName);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    // The number columns take what their texts need; the texts get the rest.
    for (int column = 0; column + 1 < columns.size(); ++column)
        list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return list;
}

QTreeWidgetItem *sentenceItem(const SentenceRow &row)
{
    return new QTreeWidgetItem(QStringList{QString::number(row.number), QString::number(row.index),
                                           QString::number(row.learned), row.english, row.chinese});
}
} // namespace

LearnerWindow::LearnerWindow(const AppPaths &paths, const SettingsStore &settings, LearnerMedia media,
                             MessageSink &messages, QWidget *parent)
    : QMainWindow(parent), m_paths(paths), m_settings(settings), m_media(std::move(media)), m_messages(messages),
      m_clock(m_media.clock ? *m_media.clock : m_systemClock)
{
    setObjectName(QStringLiteral("goodgirl"));
    setWindowTitle(LearnerSession::Caption);
    setAccessibleName(LearnerSession::Caption);
    m_media.control->setObjectName(QStringLiteral("MMControl1"));
    if (m_media.recordingControl)
        m_media.recordingControl->setObjectName(QStringLiteral("MMControl2"));
    m_launcher = std::make_unique<gui::DesktopLauncher>();
    if (!m_media.dialogs)
        m_ownDialogs = std::make_unique<gui::DesktopFileDialogs>(this);
    m_waveRunner = std::make_unique<ThreadPoolRunner>();

    m_session = std::make_unique<LearnerSession>(LearnerPorts{*m_media.control, *m_media.voice, m_timers, m_clock,
                                                              m_timeOfDay, m_random, m_messages, m_settings, m_paths,
                                                              m_media.decoder.get(), m_media.recordingControl.get(),
                                                              m_launcher.get(), m_waveRunner.get(),
                                                              m_media.dialogs ? m_media.dialogs : m_ownDialogs.get()});
    buildToolbar();
    // The controls are placed by the layout formulas, in twips, on one client surface.
    auto *client = named(new QWidget, QStringLiteral("client"), QStringLiteral("学习区"));
    m_panels = named(new QStackedWidget(client), QStringLiteral("panels"), QStringLiteral("面板"));
    m_listsPanel = buildListsPanel();
    m_textPanel = buildTextPanel();
    m_optionsPanel = new LearnerOptionsPanel(*m_session);
    m_panels->addWidget(m_listsPanel);
    m_panels->addWidget(m_textPanel);
    m_panels->addWidget(m_optionsPanel);
    buildStrip(client);
    setCentralWidget(client);
    setMinimumSize(learner_layout::MinimumClientPixels);
    m_captionBar = std::make_unique<CaptionBar>();
    bindSession();
    bindWaveforms();
    new gui::KeyPreviewFilter(
        this, {Qt::Key_F1, Qt::Key_F2, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10},
        [this](int key) { m_session->hotKey(key); }, [this](QChar speed) { m_session->speedKeyPressed(speed); });
    refreshState();
    refreshLines();
}

LearnerWindow::~LearnerWindow()
{
    m_closing = true;
    qApp->removeEventFilter(this);
    m_session->unload();
}

void LearnerWindow::buildToolbar()
{
    m_toolbar = new LearnerToolbar(*m_session, m_media.recordingControl != nullptr);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
}

QWidget *LearnerWindow::buildListsPanel()
{
    auto *panel = named(new QWidget, QStringLiteral("Picture1"), QStringLiteral("列表面板"));
    m_courseList = named(new QListWidget, QStringLiteral("File1"), QStringLiteral("课本列表"));
    m_lessonList = makeList(QStringLiteral("ListView1"), QStringLiteral("课程列表"),
                            {QStringLiteral("序号"), QStringLiteral("索引"), QStringLiteral("已学"),
                             QStringLiteral("句子"), QStringLiteral("课程")});
    const QStringList sentenceColumns{QStringLiteral("序号"), QStringLiteral("索引"), QStringLiteral("已学"),
                                      QStringLiteral("原文"), QStringLiteral("译文")};
    m_sentenceList = makeList(QStringLiteral("ListView2"), QStringLiteral("句子列表"), sentenceColumns);
    m_deletedList = makeList(QStringLiteral("ListView3"), QStringLiteral("已删除的句子"), sentenceColumns);
    m_sentenceText = named(new QPlainTextEdit, QStringLiteral("Text5"), QStringLiteral("句子文本"));
    m_sentenceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A sentence text has no tabs: Tab and Shift+Tab move the focus, as everywhere else.
    m_sentenceText->setTabChangesFocus(true);

    for (QWidget *child : {static_cast<QWidget *>(m_courseList), static_cast<QWidget *>(m_lessonList),
                           static_cast<QWidget *>(m_sentenceList), static_cast<QWidget *>(m_sentenceText),
                           static_cast<QWidget *>(m_deletedList)})
        child->setParent(panel);
    for (QTreeWidget *list : {m_sentenceList, m_deletedList}) {
        // "原文" and "译文" take their widths from the layout.
        list->header()->setSectionResizeMode(3, QHeaderView::Interactive);
        list->header()->setStretchLastSection(false);
    }
    m_splitter = named(new QFrame(panel), QStringLiteral("picSplit"), QStringLiteral("分隔条"));
    m_splitter->setCursor(Qt::SizeHorCursor);
    m_splitter->setAutoFillBackground(true);
    m_splitter->setToolTip(QStringLiteral("拖动调整列表宽度"));
    m_splitter->installEventFilter(this);
    m_editControls = new SentenceEditControls(*m_session, m_sentenceText, m_deletedList, panel);

    connect(m_courseList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_session->chooseCourse(m_courseList->row(item)); });
    connect(m_lessonList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_session->clickLesson(m_lessonList->indexOfTopLevelItem(item)); });
    // The current row, however it was reached, is the sentence the edit controls act on; a click
    // also plays it once.
    connect(m_sentenceList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_session->selectSentence(m_sentenceList->indexOfTopLevelItem(item));
    });
    connect(m_sentenceList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_session->clickSentence(m_sentenceList->indexOfTopLevelItem(item)); });
    return panel;
}

QWidget *LearnerWindow::buildTextPanel()
{
    auto *panel = named(new QWidget, QStringLiteral("Picture2"), QStringLiteral("文本面板"));
    m_englishLine = named(new QLabel(QStringLiteral("英文原文"), panel), QStringLiteral("Label1"), QStringLiteral("英文原文"));
    m_chineseLine = named(new QLabel(QStringLiteral("中文译文"), panel), QStringLiteral("Label2"), QStringLiteral("中文译文"));
    for (QLabel *line : {m_englishLine, m_chineseLine}) {
        line->setWordWrap(true);
        line->setTextFormat(Qt::PlainText);
    }
    QPalette english = m_englishLine->palette();
    english.setColor(QPalette::WindowText, toQColor(EnglishLineColor));
    m_englishLine->setPalette(english);
    QPalette chinese = m_chineseLine->palette();
    chinese.setColor(QPalette::WindowText, toQColor(ChineseLineColor));
    m_chineseLine->setPalette(chinese);
    QFont chineseFont(SongTi);
    chineseFont.setPointSizeF(14.25);
    chineseFont.setBold(true);
    m_chineseLine->setFont(chineseFont);

    m_answerBox = named(new gui::AnswerBox(TypingVariant::Learner, panel), QStringLiteral("RichTextBox1"), QStringLiteral("答案框"));
    m_thinLine = named(new QFrame(panel), QStringLiteral("Line1"), QStringLiteral("分隔线"));
    m_thinLine->setFrameShape(QFrame::HLine);
    m_answerButton = named(new QPushButton(QStringLiteral("答案"), panel), QStringLiteral("Command2"), QStringLiteral("答案"));
    m_readAloudButton = named(new QPushButton(QStringLiteral("Lirra朗读"), panel), QStringLiteral("Command6"),
                              QStringLiteral("Lirra朗读"));
    m_readAloudButton->setToolTip(QStringLiteral("须先运行《英语Lirra》软件才能朗读！"));
    connect(m_readAloudButton, &QPushButton::clicked, this,
            [this] { m_session->readAloud(m_answerBox->selectedText()); });
    m_answer = new gui::LearnerAnswerBox(m_answerBox, m_englishLine, m_answerButton, m_readAloudButton,
                                         [this] { return m_session->view(); });
    connect(m_answer, &gui::LearnerAnswerBox::answerShown, this, [this](bool shown) { m_session->showDictationAnswer(shown); });
    panel->installEventFilter(this);
    return panel;
}

void LearnerWindow::bindSession()
{
    LearnerSession *s = m_session.get();
    s->setExerciseSource([this]() -> std::optional<QString> {
        if (m_session->textPanel().content != AnswerContent::Exercise || !m_answerBox->document()->isModified())
            return std::nullopt;
        return m_answerBox->textRtf();
    });
    connect(s, &LearnerSession::stateChanged, this, &LearnerWindow::refreshState);
    connect(s, &LearnerSession::linesChanged, this, &LearnerWindow::refreshLines);
    connect(s, &LearnerSession::lessonListChanged, this, &LearnerWindow::refreshLessonList);
    connect(s, &LearnerSession::sentenceListsChanged, this, &LearnerWindow::refreshSentenceLists);
    connect(s, &LearnerSession::sentenceSelected, this, &LearnerWindow::selectSentenceRow);
    connect(s, &LearnerSession::learnedChanged, this, &LearnerWindow::updateLearned);
    connect(s, &LearnerSession::answerChanged, this, &LearnerWindow::refreshAnswer);
    connect(s, &LearnerSession::fullTextSelection, this, [this](int start, int length) { m_answerBox->select(start, length); });
    connect(s, &LearnerSession::openExternally, this, &LearnerWindow::openExternally);
    connect(s, &LearnerSession::miniLinesChanged, this, &LearnerWindow::refreshMiniLines);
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
    if (m_closing)
        return;
    m_session->setMiniShown(false);
    show();
    raise();
    activateWindow();
}

void LearnerWindow::bringBack()
{
    if (m_captionBar->isVisible())
        m_captionBar->close();
    showFromCaptionBar();
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void LearnerWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_session->setMiniShown(false);
    QMainWindow::changeEvent(event);
}

void LearnerWindow::load()
{
    // Named before the mixer's message box can show.
    nameToolbarOverflowButtons(this);
    setUpVolumeSliders();
    m_session->load();
    m_courseList->clear();
    m_courseList->addItems(m_session->courseFiles());
    if (m_session->coursePosition() >= 0)
        m_courseList->setCurrentRow(m_session->coursePosition());
    refreshState();
    m_menuDecoration = new gui::MenuDecoration(this, gui::learnerImageList3(), this);
    m_menuDecoration->install();
}

void LearnerWindow::setUpVolumeSliders()
{
    if (!m_media.mixer)
        return;
    m_volume = std::make_unique<clsVolume>(std::move(m_media.mixer), m_messages);
    m_toolbar->volumeSliders()->bind(*m_volume);
}

// ---------------------------------------------------------------- drawing the session's state

void LearnerWindow::refreshState()
{
    const LearnerSession &s = *m_session;
    setWindowTitle(s.caption());
    m_panels->setCurrentWidget(s.panel() == LearnerPanel::Lists  ? m_listsPanel
                               : s.panel() == LearnerPanel::Text ? m_textPanel
                                                                  : m_optionsPanel);
    m_toolbar->refresh(s.toolbar(), s.view());

    const TextPanelState &t = s.textPanel();
    m_answerBox->setVisible(t.answer != AnswerPlacement::Hidden);
    m_answerBox->setToolTip(t.answerToolTip);
    m_answerBox->setLocked(t.answerReadOnly);
    m_thinLine->setVisible(t.thinLineVisible);
    m_answerButton->setVisible(t.answerButtonVisible);
    m_readAloudButton->setVisible(t.readAloudVisible);
    layoutTextPanel();

    m_optionsPanel->refresh(s.options());
}

void LearnerWindow::refreshLines()
{
    const SentenceLines &lines = m_session->lines();
    m_englishLine->setText(lines.english);
    m_chineseLine->setText(lines.chinese);
    QFont englishFont(SongTi);
    englishFont.setBold(true);
    englishFont.setPointSize(lines.englishPointSize);
    m_englishLine->setFont(englishFont);
    m_englishLine->setVisible(lines.englishVisible);
    m_chineseLine->setVisible(lines.chineseVisible);
    layoutTextPanel();
}

void LearnerWindow::layoutTextPanel()
{
    const Qt::Alignment align = (m_session->textPanel().linesCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    m_englishLine->setAlignment(align);
    m_chineseLine->setAlignment(align);
    const learner_layout::Layout l = learner_layout::layOut(layoutInput());
    // The panel area is the list panel's rectangle; the text panel stands in it at its own offset.
    const QPoint offset = toPixels(l.picture2).topLeft() - toPixels(l.picture1).topLeft();
    auto place = [offset](QWidget *w, const QRect &twips) { w->setGeometry(toPixels(twips).translated(offset)); };
    place(m_englishLine, l.label1);
    place(m_chineseLine, l.label2);
    const AnswerPlacement answer = m_session->textPanel().answer;
    if (answer != AnswerPlacement::Hidden)
        place(m_answerBox, l.answerBox);
    // The dictation line holds one line: a scroll bar would only cover its text.
    m_answerBox->setVerticalScrollBarPolicy(answer == AnswerPlacement::Dictation ? Qt::ScrollBarAlwaysOff
                                                                                 : Qt::ScrollBarAsNeeded);
    place(m_thinLine, l.line1);
    place(m_answerButton, l.command2);
    place(m_readAloudButton, l.command6);
}

void LearnerWindow::refreshLessonList()
{
    m_lessonList->clear();
    for (const LessonRow &row : m_session->lessonRows())
        m_lessonList->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::number(row.number), QString::number(row.index), QString::number(row.learned),
                        QString::number(row.sentences), row.name}));
}

void LearnerWindow::refreshSentenceLists()
{
    // Filling the lists moves their current rows; the session's selection is shown, not changed.
    const QSignalBlocker blockSentences(m_sentenceList);
    const QSignalBlocker blockDeleted(m_deletedList);
    m_sentenceList->clear();
    m_deletedList->clear();
    QList<QTreeWidgetItem *> items;
    for (const SentenceRow &row : m_session->sentenceRows())
        items << sentenceItem(row);
    m_sentenceList->addTopLevelItems(items);
    items.clear();
    for (const SentenceRow &row : m_session->deletedRows())
        items << sentenceItem(row);
    m_deletedList->addTopLevelItems(items);
    if (QTreeWidgetItem *lesson = m_lessonList->topLevelItem(m_session->selectedLessonRow()))
        m_lessonList->setCurrentItem(lesson);
    if (QTreeWidgetItem *deleted = m_deletedList->topLevelItem(m_session->selectedDeletedRow()))
        m_deletedList->setCurrentItem(deleted);
    selectSentenceRow(m_session->selectedSentenceRow());
}

void LearnerWindow::selectSentenceRow(int row)
{
    const QSignalBlocker block(m_sentenceList);
    if (QTreeWidgetItem *item = m_sentenceList->topLevelItem(row)) {
        m_sentenceList->setCurrentItem(item);
        m_sentenceList->scrollToItem(item);
    }
    m_sentenceText->setPlainText(m_session->sentenceText());
}

void LearnerWindow::updateLearned(int lessonRow, int sentenceRow)
{
    if (QTreeWidgetItem *lesson = m_lessonList->topLevelItem(lessonRow))
        lesson->setText(2, QString::number(m_session->lessonRows().value(lessonRow).learned));
    if (QTreeWidgetItem *sentence = m_sentenceList->topLevelItem(sentenceRow))
        sentence->setText(2, QString::number(m_session->sentenceRows().value(sentenceRow).learned));
}

void LearnerWindow::refreshAnswer()
{
    const TextPanelState &t = m_session->textPanel();
    m_answerBox->setLocked(false);
    if (t.content != AnswerContent::Exercise)
        m_answer->endExercise();
    switch (t.content) {
    case AnswerContent::Empty:
    case AnswerContent::Mask:
        // Plain text in the box's own font: nothing of an exercise or the full text shown before
        // lingers in the mask's format, so the typed letters look like the mask they fill in.
        m_answerBox->clear();
        m_answerBox->setCurrentCharFormat(QTextCharFormat());
        m_answerBox->setText(m_session->answerText());
        break;
    case AnswerContent::FullText: {
        m_answerBox->clear();
        QTextCursor cursor(m_answerBox->document());
        for (const FullTextRun &run : m_session->fullText().runs) {
            QTextCharFormat format;
            format.setForeground(toQColor(run.color));
            QString text = run.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            cursor.insertText(text, format);
        }
        break;
    }
    case AnswerContent::Exercise:
        m_answer->beginExercise(m_session->exerciseRtf());
        break;
    }
    m_answerBox->document()->setModified(false);
    m_answerBox->setLocked(t.answerReadOnly);
    m_answerBox->setSelectionStart(0);
    if (t.answer != AnswerPlacement::Hidden && m_textPanel->isVisible())
        m_answerBox->setFocus();
}

void LearnerWindow::openExternally(const QString &pathOrAddress)
{
    // A help file or home page that cannot be opened is ignored.
    const QUrl url = QFileInfo(pathOrAddress).isAbsolute() ? QUrl::fromLocalFile(pathOrAddress) : QUrl(pathOrAddress);
    QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------- waveform strip and layout

void LearnerWindow::buildStrip(QWidget *client)
{
    m_playbackView = new WaveView(QStringLiteral("Picture4"), QStringLiteral("Picture5"), QStringLiteral("放音波形图"), client);
    m_recordingView = new WaveView(QStringLiteral("Picture6"), QStringLiteral("Picture7"), QStringLiteral("录音波形图"), client);
    m_playbackView->setToolTip(QStringLiteral("单击从该处播放，右击设置循环终点，双击取消"));
    m_recordingView->setToolTip(QStringLiteral("单击从该处播放录音，右击设置循环终点，双击取消"));
    m_recordingLabel = named(new QLabel(m_recordingView), QStringLiteral("Label9"), QStringLiteral("录音时间"));
    m_recordingLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette yellow = m_recordingLabel->palette();
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_recordingLabel->setPalette(yellow);
}

void LearnerWindow::bindWaveforms()
{
    LessonWave &wave = m_session->lessonWave();
    connect(&wave, &LessonWave::redrawRequested, this, &LearnerWindow::redrawLessonWave);
    connect(&wave, &LessonWave::columnsReady, m_playbackView, &WaveView::drawColumns);
    connect(&wave, &LessonWave::marksChanged, this, [this] { m_playbackView->setMarks(m_session->lessonWave().marks()); });
    connect(m_playbackView, &WaveView::pressed, &wave, &LessonWave::click);
    connect(m_playbackView, &WaveView::doubleClicked, &wave, &LessonWave::doubleClick);
    connect(m_session.get(), &LearnerSession::waveOptionsChanged, this, &LearnerWindow::applyWaveOptions);

    OwnVoice *voice = m_session->ownVoice();
    if (!voice)
        return;
    connect(voice, &OwnVoice::takeReady, this, &LearnerWindow::redrawOwnVoice);
    connect(voice, &OwnVoice::marksChanged, this, [this, voice] { m_recordingView->setMarks(voice->marks()); });
    connect(voice, &OwnVoice::labelChanged, this, [this, voice] { m_recordingLabel->setText(voice->label()); });
    connect(voice, &OwnVoice::playButtonChanged, this, &LearnerWindow::refreshOwnVoiceButtons);
    connect(m_recordingView, &WaveView::pressed, voice, &OwnVoice::clickView);
    connect(m_recordingView, &WaveView::doubleClicked, voice, &OwnVoice::doubleClickView);
    QAction *record = m_toolbar->action(QStringLiteral("录音机"));
    QAction *play = m_toolbar->action(QStringLiteral("放音"));
    connect(record, &QAction::triggered, voice, [voice](bool down) {
        if (down)
            voice->startRecording();
        else
            voice->stopRecording();
    });
    connect(play, &QAction::triggered, voice, [voice](bool down) {
        if (down)
            voice->play();
        else
            voice->stopPlayback();
    });
}

void LearnerWindow::refreshOwnVoiceButtons()
{
    const OwnVoice *voice = m_session->ownVoice();
    QAction *play = m_toolbar->action(QStringLiteral("放音"));
    play->setChecked(voice->playButtonDown());
    play->setEnabled(voice->playButtonEnabled());
}

void LearnerWindow::redrawLessonWave()
{
    // The picture follows when the columns are read (columnsReady); the old one stays till then.
    m_session->lessonWave().requestColumns();
}

void LearnerWindow::redrawOwnVoice()
{
    const OwnVoice *voice = m_session->ownVoice();
    m_recordingView->drawColumns(voice->columns());
    voice->releasePages();
}

void LearnerWindow::applyWaveOptions()
{
    layOutWindow();
}

learner_layout::Input LearnerWindow::layoutInput() const
{
    const QSize outer = learner_layout::outerSizeTwips(size());
    learner_layout::Input input;
    input.outerWidthTwips = outer.width();
    input.outerHeightTwips = outer.height();
    input.innerWidthTwips = toTwips(width());
    input.playbackWave = m_session->options().playbackWave;
    input.recordingWave = m_session->options().recordingWave;
    input.splitterLeftTwips = learner_layout::clampSplitterLeft(m_splitterLeftTwips, outer.width());
    // The English line is as wide as the thin line under it, or as the panel allows.
    input.englishLineWidthTwips = std::min(learner_layout::ThinLineLengthTwips, outer.width() - 195 - 120);
    input.answerPlace = m_session->textPanel().answer == AnswerPlacement::Page ? learner_layout::AnswerPlace::Page
                                                                               : learner_layout::AnswerPlace::Dictation;
    input.answerMinHeightTwips = toTwips(m_answerBox->fontMetrics().height() + 12);
    for (std::size_t i = 0; i < m_optionsPanel->frames().size(); ++i) {
        const QSize wanted = m_optionsPanel->frames()[i]->sizeHint();
        input.optionFrameSizesTwips[i] = QSize(toTwips(wanted.width()), toTwips(wanted.height()));
    }
    return input;
}

void LearnerWindow::layOutWindow()
{
    if (isMinimized() || !centralWidget())
        return;
    const learner_layout::Layout l = learner_layout::layOut(layoutInput());
    const int dy = -centralWidget()->y(); // the formulas count from the top of the toolbar
    auto place = [dy](QWidget *w, const QRect &twips) {
        if (w)
            w->setGeometry(toPixels(twips).translated(0, dy));
    };
    place(m_playbackView, l.picture4);
    place(m_recordingView, l.picture6);
    m_playbackView->setVisible(l.picture4Visible);
    m_recordingView->setVisible(l.picture6Visible);
    m_recordingLabel->setGeometry(toPixels(l.label9));
    // One stacked panel area: the list panel's rectangle, within the window.
    QRect panels = toPixels(l.picture1).translated(0, dy);
    panels.setRight(std::min(panels.right(), centralWidget()->width() - 1));
    m_panels->setGeometry(panels);

    m_lessonList->setGeometry(toPixels(l.listView1));
    m_courseList->setGeometry(toPixels(l.file1));
    m_splitter->setGeometry(toPixels(l.picSplit));
    m_sentenceList->setGeometry(toPixels(l.listView2));
    m_deletedList->setGeometry(toPixels(l.listView3));
    m_sentenceText->setGeometry(toPixels(l.text5));
    for (QTreeWidget *list : {m_sentenceList, m_deletedList}) {
        list->setColumnWidth(3, toPixels(l.sentenceTextColumnTwips));
        list->setColumnWidth(4, toPixels(l.sentenceTextColumnTwips));
    }
    // The edit controls, when the window has them.
    for (int i = 0; i < 5; ++i)
        if (auto *w = m_listsPanel->findChild<QWidget *>(QStringLiteral("Command1(%1)").arg(i)))
            w->setGeometry(toPixels(l.command1[i]));
    for (int i = 0; i < 4; ++i)
        if (auto *w = m_listsPanel->findChild<QWidget *>(QStringLiteral("Command7(%1)").arg(i)))
            w->setGeometry(toPixels(l.command7[i]));
    for (int i = 0; i < 2; ++i)
        if (auto *w = m_listsPanel->findChild<QWidget *>(QStringLiteral("Label8(%1)").arg(i)))
            w->setGeometry(toPixels(l.label8[i]));

    const QPoint optionsOffset = toPixels(l.picture3).topLeft() - toPixels(l.picture1).topLeft();
    for (std::size_t i = 0; i < m_optionsPanel->frames().size(); ++i)
        m_optionsPanel->frames()[i]->setGeometry(toPixels(l.optionFrames[i]).translated(optionsOffset));
    layoutTextPanel();
    m_toolbar->layOut(l);

    // The cached images are drawn again only when their view's width changed.
    const int playbackTwips = toTwips(m_playbackView->width());
    if (playbackTwips != m_session->lessonWave().viewWidthTwips()) {
        m_session->lessonWave().setViewWidthTwips(playbackTwips);
        redrawLessonWave();
    }
    OwnVoice *voice = m_session->ownVoice();
    const int recordingTwips = toTwips(m_recordingView->width());
    if (voice && recordingTwips != voice->viewWidthTwips()) {
        voice->setViewWidthTwips(recordingTwips);
        redrawOwnVoice();
    }
}

void LearnerWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOutWindow();
}

// A drag on the splitter moves it to its left + the pointer's x, clamped; the lists follow.
bool LearnerWindow::dragSplitter(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_splitter->setBackgroundRole(QPalette::Dark);
        return true;
    case QEvent::MouseButtonRelease:
        m_splitter->setBackgroundRole(QPalette::Button);
        return true;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        const int wanted = toTwips(m_splitter->x() + int(mouse->position().x()));
        m_splitterLeftTwips = learner_layout::clampSplitterLeft(wanted, layoutInput().outerWidthTwips);
        layOutWindow();
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- events

bool LearnerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textPanel && event->type() == QEvent::Resize)
        layoutTextPanel();
    if (watched == m_splitter && dragSplitter(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void LearnerWindow::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    if (m_menuDecoration)
        m_menuDecoration->uninstall();
    m_captionBar->close();
    m_session->unload();
    event->accept();
}

} // namespace lirra

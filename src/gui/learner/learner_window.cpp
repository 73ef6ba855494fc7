#include "gui/learner/learner_window.h"

#include "core/common/song_ti.h"
#include "gui/common/key_preview_filter.h"
#include "gui/common/toolbar_overflow_names.h"
#include "gui/widgets/image_list3.h"
#include "gui/widgets/menu_decoration.h"

#include "core/common/thread_pool_runner.h"
#include "core/learner/learner_choices.h"
#include "gui/common/volume_slider_binder.h"
#include "gui/learner/caption_bar.h"
#include "gui/learner/wave_view.h"
#include "gui/widgets/desktop_file_dialogs.h"
#include "gui/widgets/desktop_launcher.h"
#include "gui/widgets/speed_control.h"
#include "gui/learner/sentence_edit_controls.h"
#include "gui/learner/toolbar_frame_lines.h"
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

QColor toQColor(RgbColor c) { return QColor(c.red, c.green, c.blue); }

template <typename W>
W *named(W *widget, const QString &objectName, const QString &accessibleName)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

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

QComboBox *makeCombo(const QString &objectName, const QString &accessibleName, const QStringList &items)
{
    auto *combo = named(new QComboBox, objectName, accessibleName);
    combo->view()->setAccessibleName(accessibleName + QStringLiteral("列表"));
    combo->addItems(items);
    return combo;
}
} // namespace

LearnerWindow::LearnerWindow(const AppPaths &paths, const SettingsStore &settings, LearnerMedia media,
                             MessageSink &messages, QWidget *parent)
    : QMainWindow(parent), m_paths(paths), m_settings(settings), m_media(std::move(media)), m_messages(messages)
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
    m_optionsPanel = buildOptionsPanel();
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
    m_toolbar = named(new QToolBar, QStringLiteral("Toolbar4"), QStringLiteral("工具栏"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);

    // Position 1 holds a hidden button without a key.
    QAction *hidden = m_toolbar->addAction(QString());
    hidden->setVisible(false);
    struct Button {
        const char16_t *caption;
        const char16_t *key;
        bool view;
        bool checkable;
    };
    const Button buttons[] = {
        {u"句库", u"句库", true, true},  {u"浏览", u"浏览", true, true},   {u"听写", u"听写", true, true},
        {u"全文", u"全文", true, true},  {u"备注", u"习题", true, true},   {u"选项", u"选项", false, false},
        {nullptr, nullptr, false, false}, {u"播放", u"播放", false, true}, {u"上句", u"上句", false, false},
        {u"下句", u"下句", false, false}, {u"前课", u"前课", false, false}, {u"后课", u"后课", false, false},
        {nullptr, nullptr, false, false}, {u"小窗口", u"小窗口", false, false}, {u"录音", u"录音机", false, true},
        {u"放音", u"放音", false, true},  {nullptr, nullptr, false, false},
    };
    for (const Button &b : buttons) {
        if (!b.caption) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf16(b.key);
        QAction *action = m_toolbar->addAction(QString::fromUtf16(b.caption));
        action->setObjectName(key);
        action->setCheckable(b.checkable);
        if (b.view)
            m_viewGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, key] { m_session->press(key); });
    }
    // The own voice needs the second multimedia control.
    for (const char16_t *key : {u"录音机", u"放音"})
        m_toolbar->findChild<QAction *>(QString::fromUtf16(key))->setEnabled(m_media.recordingControl != nullptr);
    // The layout counts the strip's top from the client's top, toolbar included.
    m_toolbar->setFixedHeight(toPixels(learner_layout::StripTopTwips) - 3);

    auto *speedLabel = new QLabel(QStringLiteral(" 语速"));
    speedLabel->setObjectName(QStringLiteral("语速标签"));
    m_speedCombo = gui::newSpeedCombo(nullptr);
    speedLabel->setBuddy(m_speedCombo);
    m_toolbar->addWidget(speedLabel);
    m_toolbar->addWidget(m_speedCombo);
    connect(m_speedCombo, &QComboBox::activated, this,
            [this](int index) { m_session->setSpeedTenths(m_speedCombo->itemData(index).toInt()); });
    connect(m_session.get(), &LearnerSession::speedChanged, this, [this](int tenths) { gui::showSpeed(m_speedCombo, tenths); });
    QAction *exportSubtitles = m_toolbar->addAction(QStringLiteral("导出字幕…"));
    exportSubtitles->setObjectName(QStringLiteral("导出字幕"));
    exportSubtitles->setToolTip(QStringLiteral("把所选课程导出为 SRT 字幕"));
    connect(exportSubtitles, &QAction::triggered, this, [this] { m_session->exportLessonSubtitles(); });
    m_toolbar->addSeparator();

    // The sliders and the frame lines stand at the toolbar's right end where the layout puts
    // them; the buttons stay left of them.
    m_volumeSliders = new VolumeSliderBinder(m_toolbar, this);
    m_speakerSlider = m_volumeSliders->speakerSlider();
    m_micSlider = m_volumeSliders->micSlider();
    m_toolbarLines = new ToolbarFrameLines(m_toolbar);
    m_toolbar->addSeparator();
    for (const char16_t *key : {u"帮助", u"主页"}) {
        QAction *action = m_toolbar->addAction(QString::fromUtf16(key));
        action->setObjectName(QString::fromUtf16(key));
        const QString k = QString::fromUtf16(key);
        connect(action, &QAction::triggered, this, [this, k] { m_session->press(k); });
    }
    for (QAction *action : m_toolbar->actions()) {
        QWidget *button = m_toolbar->widgetForAction(action);
        if (button && !action->isSeparator() && button->accessibleName().isEmpty())
            button->setAccessibleName(action->text().isEmpty() ? QStringLiteral("空按钮") : action->text());
    }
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
    panel->installEventFilter(this);
    return panel;
}

QWidget *LearnerWindow::buildOptionsPanel()
{
    auto *panel = named(new QWidget, QStringLiteral("Picture3"), QStringLiteral("选项面板"));

    auto *modeFrame = named(new QGroupBox(QStringLiteral("学习模式")), QStringLiteral("Frame1"), QStringLiteral("学习模式"));
    m_studyMode = new QButtonGroup(this);
    auto *golden = named(new QRadioButton(QStringLiteral("黄金分割记忆法")), QStringLiteral("Option1(0)"),
                         QStringLiteral("黄金分割记忆法"));
    auto *free = named(new QRadioButton(QStringLiteral("随心所欲学习法")), QStringLiteral("Option1(1)"),
                       QStringLiteral("随心所欲学习法"));
    m_studyMode->addButton(golden, 0);
    m_studyMode->addButton(free, 1);
    m_startDay = named(new QLineEdit, QStringLiteral("Text1"), QStringLiteral("起始日"));
    m_startDay->setMaximumWidth(60);
    m_changeStartDay = named(new QPushButton(QStringLiteral("更   改")), QStringLiteral("Command5"), QStringLiteral("更   改"));
    m_planCounts[0] = makeCombo(QStringLiteral("Combo1(0)"), QStringLiteral("初学次数"), planCountChoices());
    m_planCounts[1] = makeCombo(QStringLiteral("Combo1(1)"), QStringLiteral("复习次数"), planCountChoices());
    auto *clearPlan = named(new QPushButton(QStringLiteral("清除记忆记录")), QStringLiteral("Command3"),
                            QStringLiteral("清除记忆记录"));
    auto *clearLearned = named(new QPushButton(QStringLiteral("清除已学数量")), QStringLiteral("Command4"),
                               QStringLiteral("清除已学数量"));
    // The frames stand one under another, so each is laid out wide and low.
    auto *modeLayout = new QGridLayout(modeFrame);
    modeLayout->addWidget(golden, 0, 0, 1, 4);
    modeLayout->addWidget(free, 0, 4, 1, 4);
    modeLayout->addWidget(new QLabel(QStringLiteral("从第")), 1, 0);
    modeLayout->addWidget(m_startDay, 1, 1);
    modeLayout->addWidget(new QLabel(QStringLiteral("天学起")), 1, 2);
    modeLayout->addWidget(m_changeStartDay, 1, 3);
    modeLayout->addWidget(new QLabel(QStringLiteral("初学")), 1, 4);
    modeLayout->addWidget(m_planCounts[0], 1, 5);
    modeLayout->addWidget(new QLabel(QStringLiteral("复习")), 1, 6);
    modeLayout->addWidget(m_planCounts[1], 1, 7);
    modeLayout->addWidget(clearPlan, 2, 0, 1, 4);
    modeLayout->addWidget(clearLearned, 2, 4, 1, 4);

    auto *optionFrame = named(new QGroupBox(QStringLiteral("选项设置")), QStringLiteral("Frame2"), QStringLiteral("选项设置"));
    const QString checkCaptions[4] = {QStringLiteral("显示英文"), QStringLiteral("显示中文"), QStringLiteral("朗读中文"),
                                      QStringLiteral("中文在前")};
    auto *optionLayout = new QGridLayout(optionFrame);
    for (int i = 0; i < 4; ++i) {
        m_checks[i] = named(new QCheckBox(checkCaptions[i]), QStringLiteral("Check2(%1)").arg(i), checkCaptions[i]);
        optionLayout->addWidget(m_checks[i], 0, i);
        connect(m_checks[i], &QCheckBox::clicked, this, [this, i](bool on) { m_session->setCheck(i, on); });
    }
    m_plays = makeCombo(QStringLiteral("Combo2"), QStringLiteral("每句播放次数"), playsPerSentenceChoices());
    m_pause = makeCombo(QStringLiteral("Combo3"), QStringLiteral("间隔秒数"), pauseChoices());
    optionLayout->addWidget(new QLabel(QStringLiteral("每句播放次数")), 1, 0);
    optionLayout->addWidget(m_plays, 1, 1);
    optionLayout->addWidget(new QLabel(QStringLiteral("间隔秒数")), 1, 2);
    optionLayout->addWidget(m_pause, 1, 3);
    m_playbackWaveCheck = named(new QCheckBox(QStringLiteral("放音波形图")), QStringLiteral("Check3"), QStringLiteral("放音波形图"));
    m_recordingWaveCheck = named(new QCheckBox(QStringLiteral("录音波形图")), QStringLiteral("Check1"), QStringLiteral("录音波形图"));
    optionLayout->addWidget(m_playbackWaveCheck, 2, 0);
    optionLayout->addWidget(m_recordingWaveCheck, 2, 1);
    auto *recordingSource = named(new QPushButton(QStringLiteral("选择录音源")), QStringLiteral("Command8"),
                                  QStringLiteral("选择录音源"));
    optionLayout->addWidget(recordingSource, 2, 2, 1, 2);
    // Only a release with the mouse (or the keyboard's toggle) changes an option.
    connect(m_playbackWaveCheck, &QCheckBox::clicked, this, [this](bool on) { m_session->setWaveOption(true, on); });
    connect(m_recordingWaveCheck, &QCheckBox::clicked, this, [this](bool on) { m_session->setWaveOption(false, on); });
    connect(recordingSource, &QPushButton::clicked, m_session.get(), &LearnerSession::openRecordingSource);

    auto *orderFrame = named(new QGroupBox(QStringLiteral("播放顺序")), QStringLiteral("Frame3"), QStringLiteral("播放顺序"));
    m_order = new QButtonGroup(this);
    auto *sequential = named(new QRadioButton(QStringLiteral("顺序播放")), QStringLiteral("Option3(0)"), QStringLiteral("顺序播放"));
    auto *random = named(new QRadioButton(QStringLiteral("随机播放")), QStringLiteral("Option3(1)"), QStringLiteral("随机播放"));
    m_order->addButton(sequential, 0);
    m_order->addButton(random, 1);
    auto *orderLayout = new QHBoxLayout(orderFrame);
    orderLayout->addWidget(sequential);
    orderLayout->addWidget(random);

    // Placed by the layout (layOutWindow), each centred in the panel.
    m_optionFrames = {modeFrame, optionFrame, orderFrame};
    for (QGroupBox *frame : m_optionFrames)
        frame->setParent(panel);

    connect(m_studyMode, &QButtonGroup::idClicked, this, [this](int id) { m_session->chooseStudyMode(id == 0); });
    connect(m_changeStartDay, &QPushButton::clicked, this, [this] { m_session->changeStartDay(m_startDay->text()); });
    connect(m_planCounts[0], &QComboBox::textActivated, m_session.get(), &LearnerSession::chooseFirstStudyCount);
    connect(m_planCounts[1], &QComboBox::textActivated, m_session.get(), &LearnerSession::chooseReviewCount);
    connect(clearPlan, &QPushButton::clicked, m_session.get(), &LearnerSession::clearPlanProgress);
    connect(clearLearned, &QPushButton::clicked, m_session.get(), &LearnerSession::clearLearnedCounts);
    connect(m_plays, &QComboBox::textActivated, m_session.get(), &LearnerSession::choosePlaysPerSentence);
    connect(m_pause, &QComboBox::textActivated, m_session.get(), &LearnerSession::choosePause);
    connect(m_order, &QButtonGroup::idClicked, this, [this](int id) { m_session->chooseOrder(id == 1); });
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
    connect(s, &LearnerSession::quitRequested, this, &QWidget::close);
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
    m_volumeSliders->bind(*m_volume);
}

// ---------------------------------------------------------------- drawing the session's state

void LearnerWindow::refreshState()
{
    const LearnerSession &s = *m_session;
    setWindowTitle(s.caption());
    m_panels->setCurrentWidget(s.panel() == LearnerPanel::Lists  ? m_listsPanel
                               : s.panel() == LearnerPanel::Text ? m_textPanel
                                                                  : m_optionsPanel);
    const char16_t *viewKey = u"句库";
    switch (s.view()) {
    case LearnerView::Lists: viewKey = u"句库"; break;
    case LearnerView::Browse: viewKey = u"浏览"; break;
    case LearnerView::Dictation: viewKey = u"听写"; break;
    case LearnerView::FullText: viewKey = u"全文"; break;
    case LearnerView::Exercise: viewKey = u"习题"; break;
    }
    auto action = [this](const char16_t *key) { return m_toolbar->findChild<QAction *>(QString::fromUtf16(key)); };
    action(viewKey)->setChecked(true);
    action(u"播放")->setChecked(s.toolbar().playPressed);
    action(u"播放")->setEnabled(s.toolbar().playEnabled);
    action(u"上句")->setEnabled(s.toolbar().sentenceStepsEnabled);
    action(u"下句")->setEnabled(s.toolbar().sentenceStepsEnabled);
    action(u"前课")->setVisible(s.toolbar().lessonStepsVisible);
    action(u"后课")->setVisible(s.toolbar().lessonStepsVisible);

    const TextPanelState &t = s.textPanel();
    m_answerBox->setVisible(t.answer != AnswerPlacement::Hidden);
    m_answerBox->setToolTip(t.answerToolTip);
    m_answerBox->setLocked(t.answerReadOnly);
    m_thinLine->setVisible(t.thinLineVisible);
    m_answerButton->setVisible(t.answerButtonVisible);
    m_readAloudButton->setVisible(t.readAloudVisible);
    layoutTextPanel();

    const LearnerOptions &o = s.options();
    const QSignalBlocker blockMode(m_studyMode);
    m_studyMode->button(o.goldenSection ? 0 : 1)->setChecked(true);
    m_planCounts[0]->setCurrentText(o.firstStudyCount);
    m_planCounts[1]->setCurrentText(o.reviewCount);
    for (QWidget *w : {static_cast<QWidget *>(m_planCounts[0]), static_cast<QWidget *>(m_planCounts[1]),
                       static_cast<QWidget *>(m_changeStartDay)})
        w->setEnabled(o.goldenSection);
    if (!m_startDay->hasFocus())
        m_startDay->setText(o.startDay);
    for (int i = 0; i < 4; ++i)
        m_checks[i]->setChecked(o.checks[i]);
    m_checks[3]->setEnabled(o.chineseFirstEnabled);
    m_plays->setCurrentText(o.playsPerSentence);
    m_pause->setCurrentText(o.pauseSeconds);
    m_order->button(o.randomOrder ? 1 : 0)->setChecked(true);
    m_playbackWaveCheck->setChecked(o.playbackWave);
    m_recordingWaveCheck->setChecked(o.recordingWave);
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
    QAction *record = m_toolbar->findChild<QAction *>(QStringLiteral("录音机"));
    QAction *play = m_toolbar->findChild<QAction *>(QStringLiteral("放音"));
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
    QAction *play = m_toolbar->findChild<QAction *>(QStringLiteral("放音"));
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
    for (std::size_t i = 0; i < m_optionFrames.size(); ++i) {
        const QSize wanted = m_optionFrames[i]->sizeHint();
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
    for (std::size_t i = 0; i < m_optionFrames.size(); ++i)
        m_optionFrames[i]->setGeometry(toPixels(l.optionFrames[i]).translated(optionsOffset));
    layoutTextPanel();
    layOutToolbar(l);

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

void LearnerWindow::layOutToolbar(const learner_layout::Layout &l)
{
    const int x0 = m_toolbar->x(); // the formulas count x from the client's left
    const int height = m_toolbar->height();
    const int sliderWidth = toPixels(learner_layout::SliderWidthTwips);
    m_speakerSlider->setGeometry(toPixels(l.masterSliderLeftTwips) - x0, 2, sliderWidth, height - 4);
    m_micSlider->setGeometry(toPixels(l.micSliderLeftTwips) - x0, 2, sliderWidth, height - 4);
    // The buttons keep left of the sliders (further ones go behind the toolbar's extension).
    const int reserved = std::max(0, m_toolbar->width() - m_speakerSlider->x() + 4);
    if (m_toolbar->contentsMargins().right() != reserved)
        m_toolbar->setContentsMargins(0, 0, reserved, 0);
    m_toolbarLines->setGeometry(m_toolbar->rect());
    m_toolbarLines->setLines({toPixels(l.toolbarLineRightTwips[0]) - x0, toPixels(l.toolbarLineRightTwips[1]) - x0,
                              toPixels(l.toolbarLineRightTwips[2]) - x0},
                             {toPixels(l.toolbarEdgeXTwips[0]) - x0, toPixels(l.toolbarEdgeXTwips[1]) - x0});
    m_toolbarLines->raise();
    for (QSlider *slider : {m_speakerSlider, m_micSlider}) {
        slider->raise();
        slider->show();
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

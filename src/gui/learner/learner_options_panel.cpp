/*
 * Builds the learner's options panel from three group boxes and wires each control straight to a
 * LearnerSession setter, so a choice the learner makes goes to the session and the panel keeps no
 * option state of its own. The other direction runs through refresh(), which copies a
 * LearnerOptions snapshot back into the controls. It blocks only the study-mode group's signals.
 * The other controls report through clicked, idClicked or textActivated, which programmatic
 * changes do not emit, so a refresh does not echo back to the session. The frames are parented to
 * the panel but not put into a layout of it; frames() hands them out for the window's layout to
 * place.
 */
#include "gui/learner/learner_options_panel.h"

#include "core/learner/learner_choices.h"
#include "core/learner/learner_session.h"
#include "gui/common/named_widget.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lirra {

namespace {

using gui::named;

// Besides naming the combo, gives its popup list view an accessible name made from the combo's
// name plus "列表", so the list can be told apart from the combo. Items are added in the order
// given, and the first one added becomes current.
QComboBox *makeCombo(const QString &objectName, const QString &accessibleName, const QStringList &items)
{
    auto *combo = named(new QComboBox, objectName, accessibleName);
    combo->view()->setAccessibleName(accessibleName + QStringLiteral("列表"));
    combo->addItems(items);
    return combo;
}

} // namespace

LearnerOptionsPanel::LearnerOptionsPanel(LearnerSession &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("Picture3"));
    setAccessibleName(QStringLiteral("选项面板"));

    auto *modeFrame = named(new QGroupBox(QStringLiteral("学习模式")), QStringLiteral("Frame1"), QStringLiteral("学习模式"));
    // Button ids matter: the idClicked handler below treats id 0 as the golden-section mode, and
    // refresh() maps goldenSection back to id 0.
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
    // Both plan combos share one choice list. Index 0 is the first-study count and index 1 the
    // review count, matching the two session setters wired below and the two fields refresh()
    // writes.
    m_planCounts[0] = makeCombo(QStringLiteral("Combo1(0)"), QStringLiteral("初学次数"), planCountChoices());
    m_planCounts[1] = makeCombo(QStringLiteral("Combo1(1)"), QStringLiteral("复习次数"), planCountChoices());
    auto *clearPlan = named(new QPushButton(QStringLiteral("清除记忆记录")), QStringLiteral("Command3"),
                            QStringLiteral("清除记忆记录"));
    auto *clearLearned = named(new QPushButton(QStringLiteral("清除已学数量")), QStringLiteral("Command4"),
                               QStringLiteral("清除已学数量"));
    // The frames stand one under another, so each is laid out wide and low.
    auto *modeLayout = new QGridLayout(modeFrame);
    // Row 0 splits eight columns four-and-four between the two modes. Row 1 runs across columns 0
    // to 7 with the start day and the two plan counts. Row 2 repeats the four-and-four split for
    // the two clear buttons.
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
    // The order of these captions is the check index passed to setCheck and read from
    // options.checks; index 3 is the one refresh() can disable.
    const QString checkCaptions[4] = {QStringLiteral("显示英文"), QStringLiteral("显示中文"), QStringLiteral("朗读中文"),
                                      QStringLiteral("中文在前")};
    auto *optionLayout = new QGridLayout(optionFrame);
    for (int i = 0; i < 4; ++i) {
        m_checks[i] = named(new QCheckBox(checkCaptions[i]), QStringLiteral("Check2(%1)").arg(i), checkCaptions[i]);
        optionLayout->addWidget(m_checks[i], 0, i);
        // clicked fires only for user toggles, so refresh() setting these checks does not call
        // setCheck back.
        connect(m_checks[i], &QCheckBox::clicked, this, [this, i](bool on) { m_session.setCheck(i, on); });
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
    connect(m_playbackWaveCheck, &QCheckBox::clicked, this, [this](bool on) { m_session.setWaveOption(true, on); });
    connect(m_recordingWaveCheck, &QCheckBox::clicked, this, [this](bool on) { m_session.setWaveOption(false, on); });
    connect(recordingSource, &QPushButton::clicked, &m_session, &LearnerSession::openRecordingSource);

    auto *orderFrame = named(new QGroupBox(QStringLiteral("播放顺序")), QStringLiteral("Frame3"), QStringLiteral("播放顺序"));
    // Id 1 is random order: the handler below passes id == 1 to chooseOrder, and refresh() maps
    // randomOrder to the same id.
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
    // Parenting keeps the frames owned by the panel and deleted with it, even though no layout of
    // the panel holds them.
    for (QGroupBox *frame : m_optionFrames)
        frame->setParent(this);

    // The session gets a bool, not the id: true for id 0 (golden section) and false for id 1.
    connect(m_studyMode, &QButtonGroup::idClicked, this, [this](int id) { m_session.chooseStudyMode(id == 0); });
    // The start day goes to the session as the raw field text, and only when the change button is
    // pressed, not while it is typed.
    connect(m_changeStartDay, &QPushButton::clicked, this, [this] { m_session.changeStartDay(m_startDay->text()); });
    // textActivated passes the chosen item's text, so the session receives the same strings the
    // choice lists hold.
    connect(m_planCounts[0], &QComboBox::textActivated, &m_session, &LearnerSession::chooseFirstStudyCount);
    connect(m_planCounts[1], &QComboBox::textActivated, &m_session, &LearnerSession::chooseReviewCount);
    connect(clearPlan, &QPushButton::clicked, &m_session, &LearnerSession::clearPlanProgress);
    connect(clearLearned, &QPushButton::clicked, &m_session, &LearnerSession::clearLearnedCounts);
    connect(m_plays, &QComboBox::textActivated, &m_session, &LearnerSession::choosePlaysPerSentence);
    connect(m_pause, &QComboBox::textActivated, &m_session, &LearnerSession::choosePause);
    connect(m_order, &QButtonGroup::idClicked, this, [this](int id) { m_session.chooseOrder(id == 1); });
}


void LearnerOptionsPanel::refresh(const LearnerOptions &o)
{
    // The blocker keeps the study-mode group silent until refresh() returns.
    const QSignalBlocker blockMode(m_studyMode);
    // goldenSection true checks id 0 and false checks id 1; the group is exclusive, so the other
    // radio unchecks.
    m_studyMode->button(o.goldenSection ? 0 : 1)->setChecked(true);
    // On a non-editable combo, setCurrentText selects a matching item; a text not in the list
    // leaves the current selection as it was.
    m_planCounts[0]->setCurrentText(o.firstStudyCount);
    m_planCounts[1]->setCurrentText(o.reviewCount);
    // The plan counts and the start-day change button only take effect in the golden-section mode,
    // so they are disabled in the free mode; the start-day field itself stays enabled.
    for (QWidget *w : {static_cast<QWidget *>(m_planCounts[0]), static_cast<QWidget *>(m_planCounts[1]),
                       static_cast<QWidget *>(m_changeStartDay)})
        w->setEnabled(o.goldenSection);
    // Skipping the field while it has focus keeps a refresh from overwriting a day the learner is
    // still typing.
    if (!m_startDay->hasFocus())
        m_startDay->setText(o.startDay);
    for (int i = 0; i < 4; ++i)
        m_checks[i]->setChecked(o.checks[i]);
    // The fourth check can be disabled on its own and still shows its stored state from the loop
    // above.
    m_checks[3]->setEnabled(o.chineseFirstEnabled);
    m_plays->setCurrentText(o.playsPerSentence);
    m_pause->setCurrentText(o.pauseSeconds);
    // randomOrder true checks id 1, false checks id 0.
    m_order->button(o.randomOrder ? 1 : 0)->setChecked(true);
    m_playbackWaveCheck->setChecked(o.playbackWave);
    m_recordingWaveCheck->setChecked(o.recordingWave);
}

} // namespace lirra

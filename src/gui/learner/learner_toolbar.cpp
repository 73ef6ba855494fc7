/*
 * Builds the learner's toolbar from a table of buttons. Each action is named after its key, so
 * action() can find it with findChild, and each trigger sends that key to the session's press().
 * The view buttons share one exclusive action group, which HardSentenceControls also receives.
 * refresh() checks the button for the current view or panel and sets the playback and step buttons
 * from a ToolbarState. The sliders and frame lines are children placed by geometry in layOut(),
 * which also reserves a right margin so the toolbar's buttons stay left of the sliders.
 */
#include "gui/learner/learner_toolbar.h"

#include "gui/common/volume_slider_binder.h"
#include "gui/learner/hard_sentence_controls.h"
#include "gui/learner/toolbar_frame_lines.h"
#include "gui/widgets/speed_control.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace lirra {

namespace {

// A row's caption and key can differ. For example, the caption "备注" sends the key "习题", so lookups
// through action() must use the key.
struct Button {
    const char16_t *caption;
    const char16_t *key; // what the session's press() takes; null: a separator
    bool view;           // one of the exclusive view buttons
    bool checkable;
};

// In their order on the toolbar.
constexpr Button Buttons[] = {
    {u"句库", u"句库", true, true},   {u"浏览", u"浏览", true, true},    {u"听写", u"听写", true, true},
    {u"全文", u"全文", true, true},   {u"备注", u"习题", true, true},    {u"选项", u"选项", false, false},
    {nullptr, nullptr, false, false}, {u"播放", u"播放", false, true},  {u"上句", u"上句", false, false},
    {u"下句", u"下句", false, false}, {u"前课", u"前课", false, false}, {u"后课", u"后课", false, false},
    {nullptr, nullptr, false, false}, {u"小窗口", u"小窗口", false, false}, {u"录音", u"录音机", false, true},
    {u"放音", u"放音", false, true},  {nullptr, nullptr, false, false},
};

// Maps a view to the key of its button, e.g. LearnerView::Exercise to "习题", the key of the button
// captioned "备注". The return after the switch gives "句库" for a value outside the enum.
const char16_t *keyOf(LearnerView view)
{
    switch (view) {
    case LearnerView::Lists: return u"句库";
    case LearnerView::Browse: return u"浏览";
    case LearnerView::Dictation: return u"听写";
    case LearnerView::FullText: return u"全文";
    case LearnerView::Exercise: return u"习题";
    }
    return u"句库";
}

} // namespace

LearnerToolbar::LearnerToolbar(LearnerSession &session, LearnerHardSentences &hardSentences, bool ownVoice,
                               QWidget *parent)
    : QToolBar(parent), m_session(session), m_viewGroup(new QActionGroup(this))
{
    setObjectName(QStringLiteral("Toolbar4"));
    setAccessibleName(QStringLiteral("工具栏"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_viewGroup->setExclusive(true);

    // Position 1 holds a hidden button without a key.
    addAction(QString())->setVisible(false);
    // Every keyed action is looked up later by this object name, so two actions with the same key
    // would leave action() finding only one of them.
    auto addKeyed = [this](const QString &caption, const QString &key) {
        QAction *a = addAction(caption);
        a->setObjectName(key);
        // The key is captured by value, so each action sends its own key.
        connect(a, &QAction::triggered, this, [this, key] { m_session.press(key); });
        return a;
    };
    for (const Button &b : Buttons) {
        // A null key marks a separator row; its caption is not used.
        if (!b.key) {
            addSeparator();
            continue;
        }
        QAction *a = addKeyed(QString::fromUtf16(b.caption), QString::fromUtf16(b.key));
        // Checkable buttons stay down until pressed again; the others only trigger.
        a->setCheckable(b.checkable);
        if (b.view)
            m_viewGroup->addAction(a);
    }
    m_hardControls = new HardSentenceControls(hardSentences, session, this, m_viewGroup, this);
    // The own voice needs the second multimedia control.
    for (const char16_t *key : {u"录音机", u"放音"})
        action(QString::fromUtf16(key))->setEnabled(ownVoice);
    // The layout counts the strip's top from the client's top, toolbar included.
    setFixedHeight(toPixels(learner_layout::StripTopTwips) - 3);

    auto *speedLabel = new QLabel(QStringLiteral(" 语速"));
    speedLabel->setObjectName(QStringLiteral("语速标签"));
    m_speedCombo = gui::newSpeedCombo(nullptr);
    speedLabel->setBuddy(m_speedCombo);
    addWidget(speedLabel);
    addWidget(m_speedCombo);
    // The combo's item data holds the speed in tenths; activated passes an index, which is mapped
    // through itemData before it goes to the session.
    connect(m_speedCombo, &QComboBox::activated, this,
            [this](int index) { m_session.setSpeedTenths(m_speedCombo->itemData(index).toInt()); });
    // When the session reports a speed, showSpeed puts it into the combo.
    connect(&m_session, &LearnerSession::speedChanged, this, [this](int tenths) { gui::showSpeed(m_speedCombo, tenths); });
    QAction *exportSubtitles = addAction(QStringLiteral("导出字幕…"));
    exportSubtitles->setObjectName(QStringLiteral("导出字幕"));
    exportSubtitles->setToolTip(QStringLiteral("把所选课程导出为 SRT 字幕"));
    connect(exportSubtitles, &QAction::triggered, &m_session, &LearnerSession::exportLessonSubtitles);
    addSeparator();

    // The sliders and the frame lines stand at the right end where the layout puts them; the
    // buttons stay left of them.
    m_volumeSliders = new VolumeSliderBinder(this, this);
    m_speakerSlider = m_volumeSliders->speakerSlider();
    m_micSlider = m_volumeSliders->micSlider();
    m_frameLines = new ToolbarFrameLines(this);
    addSeparator();
    for (const char16_t *key : {u"帮助", u"主页"})
        addKeyed(QString::fromUtf16(key), QString::fromUtf16(key));
    // Once every button exists, each action's widget without an accessible name gets the action's
    // text. The hidden first action has no text, so its widget gets "空按钮".
    for (QAction *a : actions()) {
        QWidget *button = widgetForAction(a);
        if (button && !a->isSeparator() && button->accessibleName().isEmpty())
            button->setAccessibleName(a->text().isEmpty() ? QStringLiteral("空按钮") : a->text());
    }
}

QAction *LearnerToolbar::action(const QString &key) const
{
    // Searches the toolbar's child objects by object name, which is the key, and returns null when
    // none matches.
    return findChild<QAction *>(key);
}

void LearnerToolbar::refresh(const ToolbarState &state, LearnerView view, LearnerPanel panel)
{
    // Checking an action of an exclusive group unchecks the rest of that group.
    if (panel == LearnerPanel::Review)
        action(QStringLiteral("难句复习"))->setChecked(true);
    else
        action(QString::fromUtf16(keyOf(view)))->setChecked(true);
    QAction *play = action(QStringLiteral("播放"));
    play->setChecked(state.playPressed);
    play->setEnabled(state.playEnabled);
    action(QStringLiteral("上句"))->setEnabled(state.sentenceStepsEnabled);
    action(QStringLiteral("下句"))->setEnabled(state.sentenceStepsEnabled);
    // The lesson steps are hidden, not disabled, when the state says so.
    action(QStringLiteral("前课"))->setVisible(state.lessonStepsVisible);
    action(QStringLiteral("后课"))->setVisible(state.lessonStepsVisible);
}

void LearnerToolbar::layOut(const learner_layout::Layout &l)
{
    // The layout's x values count from the client's left, so the toolbar's own x is subtracted.
    // For example, a slider 600 px from the client's left on a toolbar at x 10 is placed at 590.
    const int x0 = x();
    const int sliderWidth = toPixels(learner_layout::SliderWidthTwips);
    // The sliders fill the toolbar's height less 2 px at the top and bottom.
    m_speakerSlider->setGeometry(toPixels(l.masterSliderLeftTwips) - x0, 2, sliderWidth, height() - 4);
    m_micSlider->setGeometry(toPixels(l.micSliderLeftTwips) - x0, 2, sliderWidth, height() - 4);
    // The buttons keep left of the sliders (further ones go behind the toolbar's extension).
    const int reserved = std::max(0, width() - m_speakerSlider->x() + 4);
    // The margins are set only when the value differs, so repeated layouts do not re-lay the
    // buttons needlessly.
    if (contentsMargins().right() != reserved)
        setContentsMargins(0, 0, reserved, 0);
    // The frame lines cover the whole toolbar and are raised, then the sliders are raised above
    // them, so the sliders stay on top of the lines.
    m_frameLines->setGeometry(rect());
    m_frameLines->setLines({toPixels(l.toolbarLineRightTwips[0]) - x0, toPixels(l.toolbarLineRightTwips[1]) - x0,
                            toPixels(l.toolbarLineRightTwips[2]) - x0},
                           {toPixels(l.toolbarEdgeXTwips[0]) - x0, toPixels(l.toolbarEdgeXTwips[1]) - x0});
    m_frameLines->raise();
    for (QSlider *slider : {m_speakerSlider, m_micSlider}) {
        slider->raise();
        slider->show();
    }
}

} // namespace lirra

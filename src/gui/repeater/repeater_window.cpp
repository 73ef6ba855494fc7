/*
 * Builds the repeater's main window, creates its controller and wires the two together in both
 * directions. Every pane is a child of one central widget and is placed by hand: the layout lives
 * in m_layout in twips, is recomputed by the layout functions on resize, tree toggling and
 * splitter drags, and is pushed to the widgets by applyLayout. Toolbar actions are looked up by
 * objectName through mainAction, and clicks reach the controller as those names. The constructor's
 * order matters: widgets first, then the controller, the bindings, the text tools, the first
 * layout and finally the load. When the controller unloads, the window closes every other visible
 * top-level window and quits the application.
 */
#include "gui/repeater/repeater_window.h"

#include "core/common/song_ti.h"
#include "core/common/twips.h"
#include "core/repeater/video_window_geometry.h"
#include "gui/common/key_preview_filter.h"
#include "gui/common/toolbar_action.h"
#include "gui/common/toolbar_overflow_names.h"
#include "gui/recorder/recorder_window.h"
#include "gui/repeater/auto_timing_menu.h"
#include "gui/repeater/hard_mark_action.h"
#include "gui/repeater/lesson_text_boxes.h"
#include "gui/repeater/breakpoint_strip_view.h"
#include "gui/repeater/editor_toolbar.h"
#include "gui/repeater/lesson_text_mouse.h"
#include "gui/repeater/repeater_menus.h"
#include "gui/repeater/repeater_status_line.h"
#include "gui/repeater/repeater_text_tools.h"
#include "gui/repeater/library_tree_icons.h"
#include "gui/repeater/library_tree_view.h"
#include "gui/repeater/point_translation_tip.h"
#include "gui/common/splitter_bar.h"
#include "gui/repeater/video_window.h"
#include "gui/repeater/wait_window.h"
#include "gui/widgets/desktop_file_dialogs.h"
#include "gui/widgets/desktop_launcher.h"
#include "gui/widgets/image_list3.h"
#include "gui/widgets/menu_decoration.h"
#include "gui/common/message_box_sink.h"
#include "gui/common/volume_slider_binder.h"
#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/speed_control.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lirra {

namespace {

// One entry of the main toolbar table. An empty caption makes a separator, and the other fields of
// that entry are then ignored.
struct MainButton {
    const char *caption; // empty: a separator
    const char *key;     // also the action's objectName
    // Whether the action toggles. Checked states are set later from controller signals, not from
    // this table.
    bool checkable;
    const char *toolTip;
    // Initial state only. showLibraryReadable later changes the enabled state of some keys,
    // depending on whether a library was read.
    bool visible;
    bool enabled;
};

// The main toolbar, left to right.
const MainButton MainButtons[] = {
    {"", "", false, "", true, true},
    {"新建", "新建", false, "", true, true},
    {"打开", "打开", false, "", true, true},
    {"", "", false, "", true, true},
    {"目录", "目录", true, "", true, true},
    {"编辑", "编辑", true, "", true, true},
    {"听写", "听写", true, "", true, false},
    {"", "", false, "", true, true},
    {"播放", "播放", true, "热键：F8", true, true},
    {"后退", "上句", false, "热键：F9", true, true},
    {"前进", "下句", false, "热键：F10", true, true},
    {"起点", "起点", false, "热键：F11", true, true},
    {"上节", "上节", false, "", false, false},
    {"下节", "下节", false, "", false, false},
    {"设断点", "设置断点", false, "热键：F12", true, true},
    {"对齐静音", "对齐静音", true, "断点对齐到停顿后的句首", true, true},
    {"自动断句", "自动断句", false, "按停顿把本课切成句子", true, true},
    {"字幕", "字幕", false, "导入、导出 LRC/SRT 字幕", true, true},
    {"", "", false, "", true, true},
    {"录音机", "录音机", false, "", true, true},
    {"指译", "指译", true, "即指即译", true, true},
    {"帮助", "帮助", false, "", true, true},
    {"主页", "主页", false, "", true, true},
    {"下载", "下载", false, "", false, true},
    {"句库", "句库", false, "", true, true},
    {"学习", "学习", false, "", false, false},
};

// One entry of the editor toolbar table. The toolTip also serves as the button's text, so "字号"
// shows "字号大小".
struct EditorButton {
    const char *key; // empty: a separator
    const char *toolTip;
};

// The editor toolbar after its unnamed first button.
const EditorButton EditorButtons[] = {
    {"剪切", "剪切"}, {"复制", "复制"}, {"粘贴", "粘贴"}, {"", ""},
    {"撤消", "撤消"}, {"恢复", "恢复"}, {"", ""},
    {"粗体", "粗体"}, {"斜体", "斜体"}, {"下划线", "下划线"}, {"删除线", "删除线"}, {"字体颜色", "字体颜色"}, {"", ""},
    {"字体", "中文字体"}, {"英文字体", "英文字体"}, {"字号", "字号大小"}, {"", ""},
    {"左对齐", "左对齐"}, {"置中", "置中"}, {"右对齐", "右对齐"}, {"", ""},
    {"插入", "插入"}, {"打印", "打印"},
};

// Icon toolbars of the narrow tree pane: no room between buttons.
const QString CompactToolBar =
    QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; } QToolButton { padding: 0px; margin: 0px; }");

// Converts a twips rectangle to pixels. Width and height are clamped at 0, so a pane squeezed
// below nothing gets an empty rectangle instead of a negative size. Left and top are not clamped.
QRect pixelRect(const TwipsRect &r)
{
    return QRect(toPixels(r.left), toPixels(r.top), std::max(0, toPixels(r.width)),
                 std::max(0, toPixels(r.height)));
}

// A frame owned by its Qt parent, named for lookup and for screen readers.
QFrame *newFrame(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromUtf8(name));
    frame->setAccessibleName(accessibleName);
    return frame;
}

// A sunken horizontal rule, used under the tool bars in the tree pane and the text pane.
QFrame *newLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Ports carries optional services. The ones left empty are replaced by desktop defaults that the
// window owns.
RepeaterWindow::RepeaterWindow(const AppPaths &paths, const SettingsStore &settings, Ports ports, QWidget *parent)
    : QMainWindow(parent), m_clipPlayer(std::move(ports.clipPlayer)), m_decoder(std::move(ports.decoder)),
      m_settings(&settings), m_dataFolder(paths.dataFolder()), m_makeCommands(std::move(ports.makeCommands)),
      m_makeVideoSurface(std::move(ports.makeVideoSurface))
{
    setObjectName(QStringLiteral("bofang"));
    setWindowTitle(RepeaterController::windowTitleBase());
    QFont font(SongTi, 9);
    font.setBold(true);
    setFont(font);

    // A default is made only for a missing port. m_messages then points at the given sink or at
    // the owned one, whichever exists.
    if (!ports.messages)
        m_ownMessages = std::make_unique<gui::MessageBoxSink>(this, RepeaterController::windowTitleBase());
    if (!ports.dialogs)
        m_ownDialogs = std::make_unique<gui::DesktopFileDialogs>(this);
    if (!ports.launcher)
        m_ownLauncher = std::make_unique<gui::DesktopLauncher>(this);
    m_messages = ports.messages ? ports.messages : m_ownMessages.get();
    // The chosen dialogs are wrapped together with the settings store under the key "mirlet".
    // Every later use goes through this wrapper.
    m_dialogs = std::make_unique<RememberedFolderDialogs>(ports.dialogs ? *ports.dialogs : *m_ownDialogs, settings,
                                                          QStringLiteral("mirlet"));

    // A single-shot 10 ms timer. Its timeout drives the controller's startUpTick (see
    // bindController).
    m_timer6 = new QTimer(this);
    m_timer6->setObjectName(QStringLiteral("Timer6"));
    m_timer6->setInterval(10);
    m_timer6->setSingleShot(true);

    m_client = new QWidget(this);
    setCentralWidget(m_client);
    // This starting layout is resized to the initial window size before the first applyLayout.
    m_layout = initialRepeaterLayout();

    m_picture1 = new QWidget(m_client);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    buildMainToolbar(m_picture1);

    m_picture4 = newFrame(m_client, "Picture4", QStringLiteral("播放进度"));
    m_picture4->setFrameShape(QFrame::StyledPanel);
    m_positionSlider = new QSlider(Qt::Horizontal, m_picture4);
    m_positionSlider->setObjectName(QStringLiteral("RealAudio1"));
    m_positionSlider->setAccessibleName(QStringLiteral("播放位置"));
    m_positionSlider->setRange(0, 0);
    m_picture5 = new gui::BreakpointStripView(m_client);
    m_waitWindow = new gui::WaitWindow(this);
    // The waveform frame is created but stays hidden.
    auto *picture9 = newFrame(m_client, "Picture9", QStringLiteral("波形"));
    picture9->hide();

    buildTreePane();
    m_picSplit = new gui::SplitterBar(m_client);
    m_picSplit->setObjectName(QStringLiteral("picSplit"));
    m_picSplit->setAccessibleName(QStringLiteral("分隔条"));
    buildTextPane();

    auto *check1 = new QCheckBox(QStringLiteral("指译"), m_client);
    check1->setObjectName(QStringLiteral("Check1"));
    check1->hide();

    // The controller takes this wrapper of the editor and the reader by reference, so it must
    // exist first.
    m_texts = std::make_unique<gui::LessonTextBoxes>(m_editor, m_reader);
    m_controller = std::make_unique<RepeaterController>(
        paths, settings, *m_messages, *m_dialogs, *m_texts,
        ports.launcher ? *ports.launcher : *m_ownLauncher, *m_clipPlayer, m_decoder.get(), m_timerFactory, m_clock);
    m_controller->setMediaRunner(m_mediaRunner.get());
    // The tree model reads the controller's document, so the controller has to be built before it.
    m_model = new gui::LibraryTreeIcons(m_controller->document(), style()->standardIcon(QStyle::SP_DirIcon),
                                        style()->standardIcon(QStyle::SP_FileIcon), this);
    m_tree->setModel(m_model);
    // Parented to the window, which owns it; no pointer is kept.
    new HardMarkAction(*m_controller, *m_messages, m_tree, this);
    // The tree's width follows its longest caption, so it is refitted after resets and data
    // changes.
    connect(m_model, &QAbstractItemModel::modelReset, this, &RepeaterWindow::fitTreeWidth);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &RepeaterWindow::fitTreeWidth);
    new gui::RepeaterStatusLine(this, m_client, *m_controller);
    m_textMouse = new gui::LessonTextMouse(m_reader, m_editor, *m_controller, this);
    m_attachments = std::make_unique<AttachmentOpener>(paths.attachmentFolder(),
                                                       ports.launcher ? *ports.launcher : *m_ownLauncher, *m_messages);
    // An embedded object activated in either text box is opened by the attachment opener.
    for (gui::RichTextBox *box : {m_editor, m_reader})
        connect(box, &gui::RichTextBox::objectActivated, this,
                [this](const QString &name, const QByteArray &data) { m_attachments->open(name, data); });
    // Both bindings need the controller, the tree and the slider to exist already.
    bindController();
    bindPlayback();
    // F8 to F12, whatever the modifiers, reach the controller before the focused control.
    new gui::KeyPreviewFilter(
        this, {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12},
        [this](int key) { m_controller->functionKeyPressed(key - Qt::Key_F8 + 8); },
        [this](QChar speed) { m_controller->speedKeyPressed(speed); });
    // Uses the hidden Check1 box and the 指译 action, which buildMainToolbar has already created.
    m_pointTranslation = new gui::PointTranslationTip(paths, settings, *m_messages, ports.dictionary, ports.dictionaryLoader, check1,
                                                      mainAction(QStringLiteral("指译")), m_reader, this);
    connect(m_textMouse, &gui::LessonTextMouse::moved, m_pointTranslation, &gui::PointTranslationTip::pointerMoved);

    // Load: the menu decoration, the editor's font menus, the mixer, then the library.
    m_menuDecoration = new gui::MenuDecoration(this, gui::repeaterImageList3(), this);
    // Installed before the editor toolbar and the menus are built, as the load-order comment above
    // requires.
    m_menuDecoration->install();
    buildEditorToolbar();
    // Needs both tool bars filled, so it comes after buildEditorToolbar.
    m_menus = new gui::RepeaterMenus(m_toolbar4, m_tbToolBar, *m_controller, this);
    // The auto-timing menu is added only when all three of its ports are given. It goes into the
    // subtitle menu of RepeaterMenus.
    if (ports.makeVoice && ports.openSound && ports.spectrum) {
        new gui::AutoTimingMenu(*m_controller, *m_messages, {ports.makeVoice, ports.openSound, ports.spectrum},
                                {m_menus->subtitleMenu()}, this);
    }
    // Needs the dictation frame and the text pane. Until this pointer is set, applyLayout skips
    // layoutChanged.
    m_textTools = new gui::RepeaterTextTools({m_toolbar4, m_tbToolBar, m_editor, m_reader, m_picture8, m_frame2},
                                             *m_controller, *m_texts, this);
    m_textTools->editorToolbar()->setFileDialogs(*m_dialogs);
    connect(m_textMouse, &gui::LessonTextMouse::released, m_textTools, &gui::RepeaterTextTools::readerReleased);
    // Every tool bar exists now; named before the mixer's message box can show.
    nameToolbarOverflowButtons(this);
    // Without a mixer the volume sliders exist but are never bound.
    if (ports.mixer) {
        m_volume = std::make_unique<clsVolume>(std::move(ports.mixer), *m_messages);
        m_volumeSliders->bind(*m_volume);
    }
    // Initial outer size in twips. resizeEvent later replaces it with the real frame size.
    m_layout = resizedLayout(m_layout, 24000, 15000);
    applyLayout();
    // The window opens in reading mode: the reader is shown, the editor and its toolbar are
    // hidden.
    showEditMode(false);
    m_controller->load();
    // Runs after load, so the node buttons and the lesson-dependent actions reflect the loaded
    // library.
    showNodeToolbar();
    showLibraryReadable();
    // Setting the check emits toggled. The handler in buildSpeedControls sees the value already
    // matches and does not set it back.
    mainAction(QStringLiteral("对齐静音"))->setChecked(m_controller->snapToPauses());
    m_pointTranslation->load();
    // The session may end without a close.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_controller->unload(); });
}

RepeaterWindow::~RepeaterWindow() = default;

QAction *RepeaterWindow::mainAction(const QString &key) const
{
    return gui::toolbarAction(m_toolbar4, key);
}

// Fills Toolbar4 from MainButtons, adds the speed controls, routes the clicks, and puts the volume
// sliders on the same strip.
void RepeaterWindow::buildMainToolbar(QWidget *strip)
{
    m_toolbar4 = new QToolBar(strip);
    m_toolbar4->setObjectName(QStringLiteral("Toolbar4"));
    m_toolbar4->setAccessibleName(QStringLiteral("主工具栏"));
    m_toolbar4->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar4->setMovable(false);
    for (const MainButton &b : MainButtons) {
        // An empty caption adds a separator and nothing else.
        if (!*b.caption) {
            m_toolbar4->addSeparator();
            continue;
        }
        auto *action = new QAction(QString::fromUtf8(b.caption), m_toolbar4);
        action->setObjectName(QString::fromUtf8(b.key));
        action->setCheckable(b.checkable);
        if (*b.toolTip)
            action->setToolTip(QString::fromUtf8(b.toolTip));
        action->setVisible(b.visible);
        action->setEnabled(b.enabled);
        m_toolbar4->addAction(action);
    }
    mainAction(QStringLiteral("目录"))->setChecked(true);
    // Must run after the loop, because the speed controls are inserted before the 对齐静音 action.
    buildSpeedControls();

    // The recorder button opens the recorder; its menu is RepeaterMenus'.
    connect(m_toolbar4, &QToolBar::actionTriggered, this, [this](QAction *a) {
        // Only actions owned by this toolbar are routed. Actions owned by other objects are left
        // to their owners.
        if (a->parent() != m_toolbar4)
            return;
        // The recorder is the window's own business. Every other key goes to the controller by
        // objectName, so the 后退 button arrives as "上句".
        if (a->objectName() == QStringLiteral("录音机"))
            openRecorder();
        else
            m_controller->mainToolbarClicked(a->objectName());
    });

    // The speaker and mic sliders live on the same strip. applyLayout places them after the
    // toolbar's end.
    m_volumeSliders = new VolumeSliderBinder(strip, this);
    m_speakerSlider = m_volumeSliders->speakerSlider();
    m_micSlider = m_volumeSliders->micSlider();
}

void RepeaterWindow::buildSpeedControls()
{
    // The speed control stands after "设断点", labelled for people and named for screen readers.
    QAction *snap = mainAction(QStringLiteral("对齐静音"));
    // Each insertWidget(snap, ...) goes just before 对齐静音, giving the order: label, combo box,
    // separator, 对齐静音.
    auto *label = new QLabel(QStringLiteral(" 语速"), m_toolbar4);
    label->setObjectName(QStringLiteral("语速标签"));
    m_speedCombo = gui::newSpeedCombo(m_toolbar4);
    // The buddy lets the label name the combo box for keyboard users and screen readers.
    label->setBuddy(m_speedCombo);
    m_toolbar4->insertWidget(snap, label);
    m_toolbar4->insertWidget(snap, m_speedCombo);
    m_toolbar4->insertSeparator(snap);
    // activated fires only on a user's choice, so gui::showSpeed setting the combo box from the
    // controller does not loop back. The item data holds the speed in tenths.
    connect(m_speedCombo, &QComboBox::activated, this,
            [this](int index) { m_controller->setSpeedTenths(m_speedCombo->itemData(index).toInt()); });
    // The null check covers toggles before the controller exists. The comparison skips changes
    // that the controller itself caused.
    connect(snap, &QAction::toggled, this, [this](bool on) {
        if (m_controller && on != m_controller->snapToPauses())
            m_controller->setSnapToPauses(on);
    });

}

void RepeaterWindow::buildTreePane()
{
    m_frame1 = newFrame(m_client, "Frame1", QStringLiteral("目录"));
    m_toolbar2 = new QToolBar(m_frame1);
    m_toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    m_toolbar2->setAccessibleName(QStringLiteral("节点工具栏"));
    m_toolbar2->setIconSize(QSize(16, 16));
    m_toolbar2->setMovable(false);
    m_toolbar2->setStyleSheet(CompactToolBar);
    // Indexed in step with nodeButtons(): icon i belongs to node button i.
    const QStyle::StandardPixmap icons[NodeButtonCount] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon, QStyle::SP_MediaVolume, QStyle::SP_ArrowUp,
        QStyle::SP_ArrowDown, QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight};
    for (int i = 0; i < NodeButtonCount; ++i) {
        const NodeButtonInfo &info = nodeButtons()[size_t(i)];
        // A button without a tool tip is named by its key.
        auto *action = new QAction(style()->standardIcon(icons[i]),
                                   info.toolTip.isEmpty() ? info.key : info.toolTip, m_toolbar2);
        action->setObjectName(info.key);
        action->setToolTip(info.toolTip);
        m_toolbar2->addAction(action);
    }
    // Every node button goes to the controller by its key, the objectName set above.
    connect(m_toolbar2, &QToolBar::actionTriggered, this,
            [this](QAction *a) { m_controller->nodeToolbarClicked(a->objectName()); });

    // A second tool bar holding only the button that closes the tree pane.
    m_toolbar3 = new QToolBar(m_frame1);
    m_toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    m_toolbar3->setAccessibleName(QStringLiteral("关闭目录"));
    m_toolbar3->setIconSize(QSize(16, 16));
    m_toolbar3->setStyleSheet(CompactToolBar);
    m_toolbar3->setMovable(false);
    auto *close = new QAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton), QStringLiteral("关闭目录"), m_toolbar3);
    close->setObjectName(QStringLiteral("关闭目录"));
    m_toolbar3->addAction(close);
    connect(close, &QAction::triggered, this, [this] { m_controller->treePaneCloseClicked(); });

    m_treeLine = newLine(m_frame1);
    m_tree = new gui::LibraryTreeView(m_frame1);
    m_tree->setObjectName(QStringLiteral("TreeView2"));
    m_tree->setAccessibleName(QStringLiteral("听写库"));
}

// Builds the editor and the reader on top of each other. showEditMode decides which one is
// visible.
void RepeaterWindow::buildTextPane()
{
    m_frame2 = newFrame(m_client, "Frame2", QStringLiteral("课文区"));
    m_tbToolBar = new QToolBar(m_frame2);
    m_tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_tbToolBar->setAccessibleName(QStringLiteral("编辑工具栏"));
    m_tbToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tbToolBar->setMovable(false);
    m_textLine = newLine(m_frame2);
    m_editor = new gui::RichTextBox(m_frame2);
    m_editor->setObjectName(QStringLiteral("RichTextBox1"));
    m_editor->setAccessibleName(QStringLiteral("课文编辑"));
    m_reader = new gui::RichTextBox(m_frame2);
    m_reader->setObjectName(QStringLiteral("RichTextBox2"));
    m_reader->setAccessibleName(QStringLiteral("课文"));
    // The reader is locked for reading. Editing happens in RichTextBox1.
    m_reader->setLocked(true);
    // The dictation area stays hidden until dictation is switched on.
    m_picture8 = newFrame(m_frame2, "Picture8", QStringLiteral("听写"));
    m_picture8->hide();
}

// Fills tbToolBar from EditorButtons. The action text is the toolTip, and the objectName is the
// key that others look it up by.
void RepeaterWindow::buildEditorToolbar()
{
    for (const EditorButton &b : EditorButtons) {
        if (!*b.key) {
            m_tbToolBar->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(b.key);
        auto *action = new QAction(QString::fromUtf8(b.toolTip), m_tbToolBar);
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(b.toolTip));
        m_tbToolBar->addAction(action);
    }
}

void RepeaterWindow::bindController()
{
    RepeaterController *c = m_controller.get();
    connect(c, &RepeaterController::selectionChanged, this, &RepeaterWindow::showSelection);
    // A selection change does two things: it moves the tree to the selected node and refreshes
    // which lesson actions are enabled.
    connect(c, &RepeaterController::selectionChanged, this, &RepeaterWindow::showLibraryReadable);
    connect(c, &RepeaterController::nodeToolbarChanged, this, &RepeaterWindow::showNodeToolbar);
    connect(c, &RepeaterController::editModeChanged, this, &RepeaterWindow::showEditMode);
    connect(c, &RepeaterController::windowCaptionChanged, this, &QWidget::setWindowTitle);
    connect(c, &RepeaterController::treeFocusRequested, this, [this] { m_tree->setFocus(); });
    // Keeps the 目录 check in line with the pane, then relays out around the shown or hidden tree.
    connect(c, &RepeaterController::treePaneChanged, this, [this](bool shown) {
        mainAction(QStringLiteral("目录"))->setChecked(shown);
        m_layout = treePaneLayout(m_layout, shown);
        applyLayout();
    });
    // Whatever the reason for the change, the 听写 action is unchecked and the dictation frame is
    // hidden.
    connect(c, &RepeaterController::dictationChanged, this, [this] {
        QAction *dictation = mainAction(QStringLiteral("听写"));
        dictation->setChecked(false);
        m_picture8->hide();
    });
    connect(c, &RepeaterController::unloaded, this, &RepeaterWindow::onUnloaded);
    connect(c, &RepeaterController::speedChanged, this, [this](int tenths) {
        gui::showSpeed(m_speedCombo, tenths);
    });
    // The timer's tick runs in the controller; the window only owns the timer.
    connect(m_timer6, &QTimer::timeout, c, &RepeaterController::startUpTick);
    connect(m_clipPlayer.get(), &ClipPlayer::clip_opened, this, &RepeaterWindow::updateVideoWindow);
    // Position updates reach the video window only while one exists. updateVideoWindow creates and
    // destroys it.
    connect(m_clipPlayer.get(), &ClipPlayer::clip_position_changed, this, [this](qint32 positionMs, qint32 lengthMs) {
        if (m_video)
            m_video->showPosition(positionMs, lengthMs);
    });
    connect(c, &RepeaterController::playButtonChanged, this, [this](bool down) {
        if (m_video)
            m_video->showPlaying(down);
    });

    // Tree events are turned into library positions with positionOf before they reach the
    // controller.
    connect(m_tree, &gui::LibraryTreeView::pressedBeforeSelection, c, &RepeaterController::treeMousePressed);
    connect(m_tree, &gui::LibraryTreeView::arrowKeyPressed, c, &RepeaterController::treeArrowKeyPressed);
    connect(m_tree, &gui::LibraryTreeView::currentClickedAgain, this,
            [c](const QModelIndex &i) { c->treeNodeClicked(LibraryTreeModel::positionOf(i)); });
    // showSelection sets the current index itself, which emits currentChanged. The flag keeps that
    // from echoing back to the controller as a click.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_syncingSelection && current.isValid())
            m_controller->treeNodeClicked(LibraryTreeModel::positionOf(current));
    });
    connect(m_tree, &QTreeView::expanded, this,
            [c](const QModelIndex &i) { c->treeNodeExpanded(LibraryTreeModel::positionOf(i)); });
    connect(m_tree, &QTreeView::collapsed, this,
            [c](const QModelIndex &i) { c->treeNodeCollapsed(LibraryTreeModel::positionOf(i)); });
    // The splitter reports its x in twips, and the layout is recomputed around it.
    connect(m_picSplit, &gui::SplitterBar::dragged, this, [this](int xTwips) {
        m_layout = splitterDraggedLayout(m_layout, xTwips);
        applyLayout();
    });
}

void RepeaterWindow::bindPlayback()
{
    RepeaterController *c = m_controller.get();
    // Decoding disables the client area and shows the wait window. Its cancel request goes back to
    // the controller.
    connect(c, &RepeaterController::decodingChanged, this, [this](bool decoding) {
        // The window takes no input but the wait window's meanwhile.
        m_client->setEnabled(!decoding);
        if (decoding)
            m_waitWindow->start();
        else
            m_waitWindow->finish();
    });
    connect(m_waitWindow, &gui::WaitWindow::cancelRequested, c, &RepeaterController::cancelDecoding);
    connect(c, &RepeaterController::decodeProgress, m_waitWindow, &gui::WaitWindow::setProgress);
    // The strip is given the controller's current waveform and markers each time they change.
    connect(c, &RepeaterController::waveformChanged, this, [this] { m_picture5->setWaveform(m_controller->waveform()); });
    connect(c, &RepeaterController::markersChanged, this, [this] { m_picture5->setMarkers(m_controller->markers()); });
    // Keeps the 播放 check in line with the controller. A second connection in bindController
    // mirrors the same state on the video window.
    connect(c, &RepeaterController::playButtonChanged, this,
            [this](bool down) { mainAction(QStringLiteral("播放"))->setChecked(down); });
    // Skipped while the user holds the handle, so playback does not pull it away. The blocker
    // keeps this programmatic update from emitting slider signals, and a negative length is
    // clamped to a range of 0 to 0.
    connect(c, &RepeaterController::positionChanged, this, [this](qint32 positionMs, qint32 lengthMs) {
        if (m_positionSlider->isSliderDown())
            return;
        const QSignalBlocker block(m_positionSlider);
        m_positionSlider->setRange(0, std::max(0, lengthMs));
        m_positionSlider->setValue(positionMs);
    });
    // A drag seeks once, when the handle is released.
    connect(m_positionSlider, &QSlider::sliderReleased, this,
            [this] { m_controller->positionSliderMoved(m_positionSlider->value()); });
    // actionTriggered fires before the slider applies the new value, so the seek is deferred one
    // event-loop turn to read the updated value.
    connect(m_positionSlider, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks and keys on the groove; a drag seeks when it is released.
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] { m_controller->positionSliderMoved(m_positionSlider->value()); });
    });
    // Presses and marker drags on the strip go straight to the controller.
    connect(m_picture5, &gui::BreakpointStripView::pressed, c, &RepeaterController::stripPressed);
    connect(m_picture5, &gui::BreakpointStripView::markerPressed, c, &RepeaterController::markerPressed);
    connect(m_picture5, &gui::BreakpointStripView::markerDragged, c, &RepeaterController::markerDragged);
    connect(m_picture5, &gui::BreakpointStripView::markerReleased, c, &RepeaterController::markerReleased);
}

// Moves the tree to the node at a library position. A position without an index clears the current
// item.
void RepeaterWindow::showSelection(qsizetype position)
{
    const QModelIndex index = m_model->indexOf(position);
    m_syncingSelection = true;
    if (index.isValid()) {
        // Only the path to the selection is opened.
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            m_tree->expand(p);
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    } else {
        m_tree->setCurrentIndex({});
    }
    m_syncingSelection = false;
}

// Enables node button i from entry i of the controller's state, stopping at whichever count is
// smaller.
void RepeaterWindow::showNodeToolbar()
{
    const NodeToolbarState &state = m_controller->nodeToolbar();
    const QList<QAction *> actions = m_toolbar2->actions();
    for (int i = 0; i < NodeButtonCount && i < actions.size(); ++i)
        actions[i]->setEnabled(state[size_t(i)]);
}

// The keys listed here need a lesson. Actions such as 新建, 打开, 目录 and 录音机 are left untouched.
void RepeaterWindow::showLibraryReadable()
{
    // A library that could not be read leaves 新建, 打开 and what needs no lesson.
    const bool readable = !m_controller->document().isEmpty();
    for (const char *key : {"编辑", "播放", "上句", "下句", "起点", "设置断点", "自动断句", "字幕", "句库"})
        mainAction(QString::fromUtf8(key))->setEnabled(readable);
}

// Editing and reading are exclusive: the editor, its toolbar and its rule show together, and the
// reader shows only when they don't.
void RepeaterWindow::showEditMode(bool on)
{
    mainAction(QStringLiteral("编辑"))->setChecked(on);
    m_editor->setVisible(on);
    m_tbToolBar->setVisible(on);
    m_textLine->setVisible(on);
    m_reader->setVisible(!on);
}

// Converts the twips layout to pixel geometry. The strip is 8 px wider than Toolbar4, Toolbar4
// stops 4 px short of the speaker slider, and each volume slider is 20 px wide with 2 px kept
// clear at the top and the bottom.
void RepeaterWindow::applyLayout()
{
    const RepeaterLayout &l = m_layout;
    m_picture1->setGeometry(0, 0, std::max(0, toPixels(l.toolbar4.width)) + 8, toPixels(l.toolbar4.height));
    m_toolbar4->setGeometry(0, 0, std::max(0, toPixels(l.speakerSliderLeft) - 4), toPixels(l.toolbar4.height));
    m_speakerSlider->setGeometry(toPixels(l.speakerSliderLeft), 2, 20, toPixels(l.toolbar4.height) - 4);
    m_micSlider->setGeometry(toPixels(l.micSliderLeft), 2, 20, toPixels(l.toolbar4.height) - 4);
    m_picture4->setGeometry(pixelRect(l.picture4));
    m_picture5->setGeometry(pixelRect(l.picture5));
    // The position slider fills its frame, so it is sized after the frame.
    m_positionSlider->setGeometry(0, 0, m_picture4->width(), m_picture4->height());
    // The strip width is passed on in twips. The guard covers calls before the controller exists.
    if (m_controller)
        m_controller->setStripWidth(l.picture5.width);
    m_frame1->setGeometry(pixelRect(l.frame1));
    QRect toolbar2 = pixelRect(l.toolbar2);
    // Tool bars 2 and 3 keep their place from the layout but take their width from their own
    // content.
    toolbar2.setWidth(m_toolbar2->sizeHint().width());
    m_toolbar2->setGeometry(toolbar2);
    QRect toolbar3 = pixelRect(l.toolbar3);
    toolbar3.setWidth(m_toolbar3->sizeHint().width());
    m_toolbar3->setGeometry(toolbar3);
    m_treeLine->setGeometry(pixelRect(l.treeLine));
    m_tree->setGeometry(pixelRect(l.tree));
    // Runs after the tree's geometry is set, since it fits the width of that geometry.
    fitTreeWidth();
    m_picSplit->setGeometry(pixelRect(l.picSplit));
    m_picSplit->setVisible(l.splitterVisible);
    m_frame1->setVisible(l.treeShown);
    m_frame2->setGeometry(pixelRect(l.frame2));
    m_tbToolBar->setGeometry(pixelRect(l.tbToolBar));
    m_textLine->setGeometry(pixelRect(l.textLine));
    m_editor->setGeometry(pixelRect(l.editor));
    m_reader->setGeometry(pixelRect(l.reader));
    m_picture8->setGeometry(pixelRect(l.picture8));
    // Runs last, so the dictation controls follow the frame placed just above.
    if (m_textTools)
        m_textTools->layoutChanged();
}

// Finds the node with the longest caption; ties go to the first, since the test is strict. Its
// depth is counted by walking parents until one is negative. Example: a longest node 5 whose
// parent is 2, whose parent is -1, gives a depth of 1. An empty library passes an empty string and
// a depth of 0.
void RepeaterWindow::fitTreeWidth()
{
    if (!m_controller)
        return;
    const LibraryContent &content = m_controller->document().content();
    const LibraryTree &tree = m_controller->document().tree();
    qsizetype longest = -1;
    for (qsizetype p = 0; p < content.nodeCount(); ++p) {
        if (longest < 0 || content.nodes.at(p).caption.size() > content.nodes.at(longest).caption.size())
            longest = p;
    }
    int depth = 0;
    for (qsizetype p = longest; p >= 0 && tree.contains(p) && tree.parentOf(p) >= 0; p = tree.parentOf(p))
        ++depth;
    m_tree->fitWidthTo(longest >= 0 ? content.nodes.at(longest).captionText() : QString(), depth);
}

// A minimised window is skipped, so the layout is never computed from its minimised size.
void RepeaterWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (windowState() & Qt::WindowMinimized)
        return;
    // The layout is computed from the outer frame size, title bar and borders included, less the
    // status bar's height when it is visible.
    const QRect outer = frameGeometry();
    // The status line takes its height from the bottom of the window's layout.
    const int statusHeight = statusBar()->isVisible() ? statusBar()->height() : 0;
    m_layout = resizedLayout(m_layout, toTwips(outer.width()), toTwips(outer.height() - statusHeight));
    applyLayout();
}

// Unloads before accepting the close. The controller's unloaded signal leads to onUnloaded.
void RepeaterWindow::closeEvent(QCloseEvent *event)
{
    m_controller->unload();
    event->accept();
}

// Creates the recorder the first time it is needed and reuses it after that. It is given commands
// only when a factory was passed in.
RecorderWindow *RepeaterWindow::openRecorder()
{
    if (!m_recorder) {
        RecorderWindow::Ports ports;
        if (m_makeCommands)
            ports.commands = m_makeCommands();
        m_recorder = new RecorderWindow(*m_settings, m_dataFolder, std::move(ports), this);
        m_recorder->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The bar keeps off this window's title bar and main toolbar (the volume sliders at its end).
    const QRect frame = frameGeometry();
    // The title bar is the band between the frame's top and the client area's top.
    const QRect titleBar(frame.left(), frame.top(), frame.width(), geometry().top() - frame.top());
    // The toolbar strip is taken in global coordinates, the same coordinates as the frame
    // rectangles.
    const QRect toolbar(m_picture1->mapToGlobal(QPoint(0, 0)), m_picture1->size());
    m_recorder->openRecorder({titleBar, toolbar});
    return m_recorder;
}

gui::VideoWindow *RepeaterWindow::videoWindow() const
{
    return m_video;
}

// Shows a video window only for a clip with a picture. A clip without one removes the window, and
// the next clip with a picture builds a new one along with its connections.
void RepeaterWindow::updateVideoWindow()
{
    const QSize clip = m_clipPlayer->clip_get_size();
    if (!clipHasPicture(clip)) {
        if (m_video) {
            m_video->hide();
            // deleteLater, because this slot may run while the window's own events are still being
            // handled. The pointer is cleared right away, so the position and play updates stop
            // reaching it.
            m_video->deleteLater();
            m_video = nullptr;
        }
        return;
    }
    if (!m_video) {
        // Without a surface factory the video window is given a null surface.
        QWidget *surface = m_makeVideoSurface ? m_makeVideoSurface(*m_clipPlayer, nullptr) : nullptr;
        m_video = new gui::VideoWindow(surface, this);
        ClipPlayer *player = m_clipPlayer.get();
        connect(m_video, &gui::VideoWindow::activated, player, &ClipPlayer::clip_play);
        // Its button is the 播放 button's twin: the controller decides what playing is.
        connect(m_video, &gui::VideoWindow::playPauseClicked, m_controller.get(),
                [this] { m_controller->mainToolbarClicked(QStringLiteral("播放")); });
        // Seeks from the video window follow the same rules as the repeater's own slider.
        connect(m_video, &gui::VideoWindow::positionPicked, m_controller.get(),
                &RepeaterController::positionSliderMoved);
        // The controller learns whether the video window is shown.
        connect(m_video, &gui::VideoWindow::shownChanged, m_controller.get(),
                &RepeaterController::setVideoWindowVisible);
    }
    m_video->showPosition(m_clipPlayer->clip_get_position(), m_clipPlayer->clip_get_length());
    // Placed when its picture size is new; the same clip opened again (at its end) leaves the
    // window where the learner put it. Whether it plays is the controller's: a lesson waits
    // paused, a sentence plays, as for sound alone.
    if (clip != m_videoClipPixels || !m_video->isVisible())
        m_video->showFor(clip, screen()->geometry());
    // Remembered, so the next open of a clip with the same size can leave the window where it is.
    m_videoClipPixels = clip;
    m_video->showPlaying(m_controller->playButtonDown());
}

// Uninstalls the menu decoration, closes every other visible top-level window, then ends the event
// loop.
void RepeaterWindow::onUnloaded()
{
    m_menuDecoration->uninstall();
    // Closing the repeater ends the program, whatever else is open.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isWindow() && w->isVisible())
            w->close();
    }
    QCoreApplication::quit();
}

} // namespace lirra

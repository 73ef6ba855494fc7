#include "core/repeater/repeater_controller.h"

#include "core/common/time_caption.h"
#include "core/desktop/program_page.h"
#include "core/desktop/sound_settings.h"
#include "core/learner/course_export.h"
#include "core/media/media_file_types.h"

namespace lirra {

namespace {

const QString MediaTitle = QStringLiteral("请选择一个声音文件：");

} // namespace

RepeaterController::RepeaterController(const AppPaths &paths, const SettingsStore &settings, MessageSink &messages,
                                       FileDialogPort &dialogs, LessonTextPort &texts, LauncherPort &launcher,
                                       ClipPlayer &clipPlayer, Mp3Decoder *decoder, TimerFactory &timers,
                                       const Clock &clock, QObject *parent)
    : QObject(parent), m_paths(paths), m_settings(settings), m_messages(messages), m_dialogs(dialogs),
      m_texts(texts), m_launcher(launcher), m_clipPlayer(clipPlayer), m_decoder(decoder),
      m_library(m_document, m_lessonTexts, m_markTexts, paths, settings, timers, messages, dialogs),
      m_sentences({m_library, m_lessonTexts, m_markTexts, texts, m_clip, clipPlayer, m_sound, messages, dialogs, paths,
                   settings, clock, [this](qsizetype position) { selectNode(position + 1); },
                   [this](const QString &text) { say(text); }})
{
    m_windowCaption = windowTitleBase();
    connect(&m_library, &LibrarySelection::selectionChanged, this, &RepeaterController::selectionChanged);
    connect(&m_library, &LibrarySelection::nodeToolbarChanged, this, &RepeaterController::nodeToolbarChanged);
    connect(&m_sentences, &RepeaterSentences::markersChanged, this, &RepeaterController::markersChanged);
    connect(&m_sentences, &RepeaterSentences::marksChanged, this, &RepeaterController::marksChanged);
    connectMedia();
}

// ---- load and unload ----

void RepeaterController::load()
{
    m_firstShow = true;
    const qsizetype index = m_library.openRemembered();
    loadSpeed();
    m_sentences.loadSnapSetting();
    loadLibrary(index);
    m_library.flushRemembered();
}

void RepeaterController::startUpTick()
{
    // Inside a media file dialog's event loop: the library is read again once the dialog is done.
    if (m_inMediaDialog) {
        m_startUpTickPending = true;
        return;
    }
    m_library.reopenRemembered();
    loadLibrary(1);
}

void RepeaterController::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A close during a decoding ends the decoding first, then closes as always.
    m_sound.cancel();
    m_library.commitAndSave();
    emit unloaded();
}

void RepeaterController::loadLibrary(qsizetype startIndex)
{
    if (const std::optional<qsizetype> index = m_library.read(startIndex))
        selectNode(*index);
    else
        showEmpty();
}

void RepeaterController::showEmpty()
{
    m_lessonTexts.showNothing();
    m_library.select(-1);
    setDictationEnabled(false);
}

bool RepeaterController::saveLibrary()
{
    return m_library.save();
}

// ---- showing a node ----

void RepeaterController::updateMediaLineAndCaption(qsizetype position)
{
    const LibraryTree &tree = m_document.tree();
    const qsizetype source = tree.hasChildren(position) ? position : tree.lessonOf(position);
    m_mediaLine = QStringLiteral("▲媒体文件：") + m_library.captionOf(source);
    emit mediaLineChanged(m_mediaLine);
    m_windowCaption = windowTitleBase() + QStringLiteral("　　") + m_document.currentPath();
    emit windowCaptionChanged(m_windowCaption);
}

void RepeaterController::setDictationEnabled(bool enabled)
{
    if (m_dictationEnabled == enabled)
        return;
    m_dictationEnabled = enabled;
    emit dictationChanged();
}

void RepeaterController::selectNode(qsizetype index)
{
    // A media file dialog's event loop may deliver clicks and timers: one selectNode at a time.
    if (m_inMediaDialog)
        return;
    showNode(index);
    if (m_startUpTickPending) {
        m_startUpTickPending = false;
        startUpTick();
    }
}

void RepeaterController::showNode(qsizetype index)
{
    const LibraryTree &tree = m_document.tree();
    const qsizetype position = index - 1;
    if (!tree.contains(position))
        return;
    // The selection, its text, the node toolbar and the media line first: a media file dialog
    // that is cancelled below leaves the player alone, never a text or toolbar of another node.
    const qsizetype lesson = tree.lessonOf(position);
    const bool isMark = position != lesson;
    m_library.select(position);
    say(QString());
    m_lessonTexts.show(lesson);
    updateMediaLineAndCaption(position);
    const QString caption = m_library.captionOf(position);
    if (isMark) {
        if (editMode())
            m_texts.focus(LessonTextPort::Editor);
        else
            highlightMark(caption);
    } else {
        reconcileMarks();
        if (editMode())
            m_texts.select(LessonTextPort::Editor, 1, 0);
    }
    setDictationEnabled(isMark);
    m_texts.restartEditorUndo();

    if (!isMark) {
        // A lesson is parked at its start, paused; it plays at once at the first show since the
        // window loaded and while the video window is shown.
        if (loadClip(lesson, false, 0, m_firstShow || m_videoVisible))
            m_firstShow = false;
        return;
    }
    const qint64 startMs = msFromCaption(caption).value_or(0);
    if (lesson != m_clip.lesson()) {
        // The clip starts at the mark: its first sound is the sentence's.
        loadClip(lesson, true, LoadedClip::clampedMs(startMs), true);
        return;
    }
    m_sentences.layOutMarkers();
    // The repeat range first, then the seek the sentence's first play starts from.
    applySentenceLoop();
    m_clipPlayer.clip_set_position(LoadedClip::clampedMs(startMs));
}

// ---- main toolbar ----

void RepeaterController::mainToolbarClicked(const QString &key)
{
    if (key == QStringLiteral("新建") || key == QStringLiteral("打开")) {
        if (key == QStringLiteral("新建") ? m_library.chooseNew() : m_library.chooseExisting())
            loadLibrary(1);
    } else if (key == QStringLiteral("目录")) {
        setTreePaneShown(!m_treeShown);
    } else if (key == QStringLiteral("编辑")) {
        setEditMode(!editMode());
    } else if (key == QStringLiteral("起点")) {
        selectNode(m_library.selected() + 1);
    } else if (key == QStringLiteral("播放")) {
        playButtonClicked();
    } else if (key == QStringLiteral("上句") || key == QStringLiteral("下句")) {
        toolbarStep(key == QStringLiteral("上句") ? -1 : +1);
    } else if (key == QStringLiteral("设置断点")) {
        m_sentences.addAtPlayingPosition(RepeaterSentences::Source::Button);
    } else if (key == QStringLiteral("自动断句")) {
        autoCutLesson();
    } else if (key == QStringLiteral("帮助")) {
        showHelp(m_launcher, m_settings, m_paths.dataFolder(), HelpCaller::Repeater);
    } else if (key == QStringLiteral("主页") || key == QStringLiteral("下载")) {
        showProductPage(m_launcher, m_settings, m_paths.dataFolder(),
                        key == QStringLiteral("主页") ? ProductPage::Home : ProductPage::Download);
    } else if (key == QStringLiteral("句库")) {
        exportCourse();
    }
}

void RepeaterController::mainMenuClicked(const QString &key)
{
    // The desktop's sound settings: its output devices, or its input devices.
    if (key == QStringLiteral("系统音量"))
        openSoundSettings(m_launcher, m_messages, SoundSettingsTab::Output);
    else if (key == QStringLiteral("选择录音源"))
        openSoundSettings(m_launcher, m_messages, SoundSettingsTab::Input);
}

void RepeaterController::setEditMode(bool on)
{
    if (on == editMode())
        return;
    m_lessonTexts.setEditMode(on);
    if (on)
        m_texts.restartEditorUndo();
    emit editModeChanged(on);
    // Dictation goes up either way (its panel is hidden).
    emit dictationChanged();
}

void RepeaterController::setTreePaneShown(bool shown)
{
    if (shown == m_treeShown)
        return;
    m_treeShown = shown;
    emit treePaneChanged(shown);
}

void RepeaterController::treePaneCloseClicked()
{
    setTreePaneShown(false);
}

void RepeaterController::exportCourse()
{
    if (m_document.isEmpty())
        return;
    commitLessonText();
    exportCourseAndTell(m_document.library(), m_paths.exportCoursePath(), m_messages);
}

// ---- node toolbar and node operations ----

void RepeaterController::nodeToolbarClicked(const QString &key)
{
    const std::optional<NodeButton> button = nodeButtonForKey(key);
    if (!button || !isEnabled(m_library.nodeToolbar(), *button))
        return;
    switch (*button) {
    case NodeButton::InsertNode:
        addLesson();
        break;
    case NodeButton::DeleteNode:
        deleteSelection();
        break;
    case NodeButton::MediaFile:
        changeMediaFile();
        break;
    case NodeButton::MoveUp:
        moveNodeUp();
        break;
    case NodeButton::MoveDown:
        moveNodeDown();
        break;
    case NodeButton::ShiftLeft:
        shiftMark(-1);
        break;
    case NodeButton::ShiftRight:
        shiftMark(+1);
        break;
    }
}

void RepeaterController::showEdited(std::optional<qsizetype> position)
{
    if (!position)
        return;
    selectNode(*position + 1);
    emit treeFocusRequested();
}

void RepeaterController::moveNodeUp()
{
    showEdited(m_library.moveUp());
}

void RepeaterController::moveNodeDown()
{
    showEdited(m_library.moveDown());
}

void RepeaterController::deleteSelection()
{
    showEdited(m_library.deleteSelection());
}

void RepeaterController::addLesson()
{
    if (!m_document.tree().contains(m_library.selected()))
        return;
    const QString path = m_dialogs.openFileName(MediaTitle, m_paths.mediaFolder(), mediaFileFilter());
    if (path.isEmpty())
        return;
    const std::optional<qsizetype> lesson = m_library.appendLesson(path);
    if (!lesson)
        return;
    // Shown as any lesson is (its clip parked, its sound prepared once), then played.
    showEdited(lesson);
    if (m_library.selected() == *lesson && m_clip.lesson() == *lesson)
        m_clipPlayer.clip_play();
}

void RepeaterController::changeMediaFile()
{
    const qsizetype selected = m_library.selected();
    if (!m_document.tree().contains(selected) || !m_document.tree().isTopLevel(selected))
        return;
    commitLessonText();
    const QString path = m_dialogs.openFileName(MediaTitle, m_paths.mediaFolder(), mediaFileFilter());
    if (path.isEmpty())
        return;
    m_document.setCaption(selected, path);
    // The new clip is loaded as a newly shown lesson's is: parked at its start, paused, its
    // waveform prepared and its markers laid once its length is known.
    loadSource(selected, path, 0, false);
    updateMediaLineAndCaption(selected);
}

// ---- tree events ----

void RepeaterController::treeMousePressed()
{
    commitLessonText();
    const qsizetype selected = m_library.selected();
    if (m_document.tree().contains(selected) && m_document.tree().isTopLevel(selected))
        saveLibrary();
}

void RepeaterController::treeArrowKeyPressed()
{
    // Also with a lesson selected: the next node shown reloads the text from the records.
    commitLessonText();
}

void RepeaterController::treeNodeClicked(qsizetype position)
{
    selectNode(position + 1);
}

void RepeaterController::treeNodeExpanded(qsizetype position)
{
    m_document.setExpanded(position, true);
}

void RepeaterController::treeNodeCollapsed(qsizetype position)
{
    m_document.setExpanded(position, false);
    const LibraryTree &tree = m_document.tree();
    const qsizetype selected = m_library.selected();
    // The collapsed node becomes the selected one when the selection was inside it.
    if (tree.contains(selected) && tree.isInSubtree(selected, position)) {
        commitLessonText();
        selectNode(position + 1);
    }
}

// ---- time marks ----

void RepeaterController::insertMarkText(const QString &caption, MarkTarget target, int caret)
{
    const qsizetype lesson = m_library.selectedLesson();
    if (lesson < 0)
        return;
    commitLessonText();
    m_markTexts.insert(lesson, caption, target, caret);
}

void RepeaterController::reconcileMarks()
{
    const qsizetype lesson = m_library.selectedLesson();
    if (lesson < 0)
        return;
    QStringList captions;
    for (qsizetype mark : m_document.tree().childrenOf(lesson))
        captions << m_library.captionOf(mark);
    m_markTexts.reconcile(captions);
}

void RepeaterController::highlightMark(const QString &caption)
{
    m_markTexts.highlight(caption);
}

RepeaterController::MarkPointer RepeaterController::hoverMark(int characterPosition)
{
    const bool markSelected = m_library.selectedMarkRow() >= 0;
    return m_markTexts.hover(characterPosition, markSelected ? m_library.captionOf(m_library.selected()) : QString());
}

void RepeaterController::clickMark()
{
    const qsizetype lesson = m_library.selectedLesson();
    if (lesson < 0)
        return;
    const QString caption = m_markTexts.captionAtCaret();
    const qsizetype mark = caption.isEmpty() ? -1 : m_library.markCaptioned(lesson, caption);
    if (mark < 0)
        return;
    commitLessonText();
    selectNode(mark + 1);
}

void RepeaterController::editorKeyPressed()
{
    m_markTexts.editorKeyPressed();
}

void RepeaterController::retimeMarkText(qsizetype lesson, const QString &oldCaption, const QString &newCaption)
{
    if (!m_document.tree().contains(lesson))
        return;
    commitLessonText();
    m_markTexts.retime(lesson, oldCaption, newCaption);
}

} // namespace lirra

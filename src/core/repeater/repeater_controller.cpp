#include "core/repeater/repeater_controller.h"

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/desktop/program_page.h"
#include "core/desktop/sound_settings.h"
#include "core/learner/course_export.h"
#include "core/repeater/time_marks.h"
#include "core/repeater/tree_operations.h"

#include <QFileInfo>

namespace lirra {

namespace {

const QString App = QStringLiteral("mirlet");
const QString Startup = QStringLiteral("Startup");
const QString LibraryFilter = QStringLiteral("lrt files (*.lrt)");
const QString MediaTitle = QStringLiteral("请选择一个声音文件：");
const QString MediaFilterTail = QStringLiteral(
    ";;Wav files (*.wav);;Avi files (*.avi);;Mpeg Audio (*.mp3 *.mp2 *.mpa);;Mpeg video (*.mpv)"
    ";;Mpeg Files (*.mpg *.mpeg *.mpa);;Flash Files (*.swf);;RAM Meta (*.ram *.rmm)"
    ";;SMIL File (*.smi *.smil);;AIFF Files (*.aif);;AU Files (*.au);;all files (*)");
const QString NewLessonText = QStringLiteral("【000:000】\r\n\r\n<备注>\r\n");

} // namespace

RepeaterController::RepeaterController(const AppPaths &paths, const SettingsStore &settings, MessageSink &messages,
                                       FileDialogPort &dialogs, LessonTextPort &texts, LauncherPort &launcher,
                                       ClipPlayer &clipPlayer, Mp3Decoder *decoder, TimerFactory &timers,
                                       const Clock &clock, QObject *parent)
    : QObject(parent), m_paths(paths), m_settings(settings), m_messages(messages), m_dialogs(dialogs),
      m_texts(texts), m_launcher(launcher), m_clipPlayer(clipPlayer), m_decoder(decoder), m_clock(clock),
      m_rememberedLesson(settings, timers)
{
    m_windowCaption = windowTitleBase();
    connectMedia();
}

QString RepeaterController::startupSetting(const QString &key, const QString &fallback) const
{
    return m_settings.get(App, Startup, key, fallback);
}

void RepeaterController::saveStartupSetting(const QString &key, const QString &value) const
{
    m_settings.save(App, Startup, key, value);
}

// ---- load and unload ----

void RepeaterController::load()
{
    m_skipMediaPreparation = false;
    m_firstShow = true;
    QString path = startupSetting(QStringLiteral("reallrt"));
    if (path.isEmpty())
        path = m_paths.defaultLibraryPath();
    m_document.setCurrentPath(path);
    saveStartupSetting(QStringLiteral("reallrt"), path);
    bool ok = false;
    const qsizetype index = startupSetting(QStringLiteral("realindex"), QStringLiteral("1")).trimmed().toLongLong(&ok);
    loadSpeedAndSnap();
    loadLibrary(ok ? index : 1);
    m_rememberedLesson.flush();
}

void RepeaterController::startUpTick()
{
    // Inside a media file dialog's event loop: the library is read again once the dialog is done.
    if (m_inMediaDialog) {
        m_startUpTickPending = true;
        return;
    }
    const QString path = startupSetting(QStringLiteral("reallrt"));
    if (!path.isEmpty())
        m_document.setCurrentPath(path);
    loadLibrary(1);
}

void RepeaterController::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A close during a decoding ends the decoding first, then closes as always.
    m_sound.cancel();
    commitAndSave();
    emit unloaded();
}

void RepeaterController::loadLibrary(qsizetype startIndex)
{
    QString reason;
    m_selected = -1;
    if (!m_document.load(&reason)) {
        showEmpty();
        // Said once for the file, not again when the start-up reads it a second time.
        const QString path = m_document.currentPath();
        if (path != m_unreadableReported) {
            m_unreadableReported = path;
            m_messages.showMessage(unreadableLibraryText(path, reason), QString(), MessageIcon::Warning);
        }
        return;
    }
    m_unreadableReported.clear();
    selectNode(m_document.library().startIndexFor(startIndex));
}

QString RepeaterController::unreadableLibraryText(const QString &path, const QString &reason)
{
    const QFileInfo file(path);
    QString why;
    if (!file.exists())
        why = QStringLiteral("找不到这个文件");
    else if (!file.isFile())
        why = QStringLiteral("这不是一个文件");
    else if (!file.isReadable())
        why = QStringLiteral("没有读取这个文件的权限");
    else if (file.size() > MaxDataFileBytes)
        why = QStringLiteral("文件太大");
    else
        why = QStringLiteral("文件已损坏：") + reason;
    return QStringLiteral("无法打开听写库“%1”：%2。\n文件保持原样；可以用“新建”或“打开”换一个听写库。").arg(path, why);
}

void RepeaterController::showEmpty()
{
    m_selected = -1;
    m_lessonTexts.showNothing();
    emit selectionChanged(-1);
    updateNodeToolbar();
    setDictationEnabled(false);
}

bool RepeaterController::saveLibrary()
{
    // A library that could not be read holds nothing to write; its file stays as it is.
    if (m_document.isEmpty())
        return true;
    m_rememberedLesson.flush();
    QString reason;
    if (m_document.save(&reason))
        return true;
    m_messages.showMessage(QStringLiteral("无法保存听写库文件“%1”：%2。\n内容仍在内存中，下次保存时会再次写入。")
                               .arg(m_document.currentPath(), reason),
                           QString(), MessageIcon::Warning);
    return false;
}

void RepeaterController::commitAndSave()
{
    commitLessonText();
    saveLibrary();
    m_rememberedLesson.flush();
}

// ---- showing a node ----

void RepeaterController::updateNodeToolbar()
{
    const NodeToolbarState state = nodeToolbarState(m_document.tree(), m_selected);
    if (state == m_nodeToolbar)
        return;
    m_nodeToolbar = state;
    emit nodeToolbarChanged();
}

void RepeaterController::updateMediaLineAndCaption(qsizetype position)
{
    const LibraryTree &tree = m_document.tree();
    const qsizetype source = tree.hasChildren(position) ? position : tree.lessonOf(position);
    m_mediaLine = QStringLiteral("▲媒体文件：") + m_document.content().nodes.at(source).captionText();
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
    m_selected = position;
    emit selectionChanged(position);
    say(QString());
    const qsizetype lesson = tree.lessonOf(position);
    const bool isMark = position != lesson;
    m_lessonTexts.show(lesson);
    m_rememberedLesson.remember(lesson);
    updateNodeToolbar();
    updateMediaLineAndCaption(position);
    const QString caption = m_document.content().nodes.at(position).captionText();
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
    if (lesson != m_loadedLesson) {
        // The clip starts at the mark: its first sound is the sentence's.
        loadClip(lesson, true, clampedMs(startMs), true);
        return;
    }
    layOutMarkers();
    // The repeat range first, then the seek the sentence's first play starts from.
    applySentenceLoop();
    m_clipPlayer.clip_set_position(clampedMs(startMs));
}

// ---- main toolbar ----

void RepeaterController::mainToolbarClicked(const QString &key)
{
    if (key == QStringLiteral("新建"))
        newLibrary();
    else if (key == QStringLiteral("打开"))
        openLibrary();
    else if (key == QStringLiteral("目录"))
        setTreePaneShown(!m_treeShown);
    else if (key == QStringLiteral("编辑"))
        setEditMode(!editMode());
    else if (key == QStringLiteral("起点"))
        selectNode(m_selected + 1);
    else if (key == QStringLiteral("播放"))
        playButtonClicked();
    else if (key == QStringLiteral("上句"))
        toolbarStep(-1);
    else if (key == QStringLiteral("下句"))
        toolbarStep(+1);
    else if (key == QStringLiteral("设置断点"))
        addMarkAtPlayingPosition(MarkSource::Button);
    else if (key == QStringLiteral("自动断句"))
        autoCutLesson();
    else if (key == QStringLiteral("帮助"))
        showHelp(m_launcher, m_settings, m_paths.dataFolder(), HelpCaller::Repeater);
    else if (key == QStringLiteral("主页"))
        showProductPage(m_launcher, m_settings, m_paths.dataFolder(), ProductPage::Home);
    else if (key == QStringLiteral("下载"))
        showProductPage(m_launcher, m_settings, m_paths.dataFolder(), ProductPage::Download);
    else if (key == QStringLiteral("句库"))
        exportCourse();
}

void RepeaterController::mainMenuClicked(const QString &key)
{
    // The desktop's sound settings: its output devices, or its input devices.
    if (key == QStringLiteral("系统音量"))
        openSoundSettings(m_launcher, m_messages, SoundSettingsTab::Output);
    else if (key == QStringLiteral("选择录音源"))
        openSoundSettings(m_launcher, m_messages, SoundSettingsTab::Input);
}

void RepeaterController::newLibrary()
{
    commitAndSave();
    const QString name = m_dialogs.saveFileName(QStringLiteral("新建听写库"), m_paths.libraryFolder() + QLatin1Char('/'),
                                                LibraryFilter, QStringLiteral("lrt"));
    if (name.isEmpty())
        return;
    if (QFileInfo::exists(name)) {
        m_messages.showMessage(QStringLiteral("文件已存在，请输入其它文件名！"), QStringLiteral("新建听写库"),
                               MessageIcon::Information);
        return;
    }
    QString reason;
    if (!TextLibrary::createLibrary(name, &reason)) {
        m_messages.showMessage(QStringLiteral("无法创建听写库文件“%1”：%2。").arg(name, reason), QString(),
                               MessageIcon::Warning);
        return;
    }
    saveStartupSetting(QStringLiteral("reallrt"), name);
    m_document.setCurrentPath(name);
    loadLibrary(1);
}

void RepeaterController::openLibrary()
{
    commitAndSave();
    const QString name = m_dialogs.openFileName(QStringLiteral("打开听写库"), m_paths.libraryFolder() + QLatin1Char('/'),
                                                LibraryFilter);
    if (name.isEmpty())
        return;
    saveStartupSetting(QStringLiteral("reallrt"), name);
    m_document.setCurrentPath(name);
    loadLibrary(1);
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
    QString reason;
    if (!lirra::exportCourse(m_document.library(), m_paths.exportCoursePath(), &reason))
        m_messages.showMessage(QStringLiteral("无法写入句库文件“%1”：%2。").arg(m_paths.exportCoursePath(), reason),
                               QString(), MessageIcon::Warning);
}

// ---- node toolbar and node operations ----

void RepeaterController::nodeToolbarClicked(const QString &key)
{
    const std::optional<NodeButton> button = nodeButtonForKey(key);
    if (!button || !isEnabled(m_nodeToolbar, *button))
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

void RepeaterController::applyEdit(
    const std::function<std::optional<qsizetype>(LibraryContent &, const LibraryTree &)> &edit)
{
    if (!m_document.tree().contains(m_selected))
        return;
    commitLessonText();
    LibraryContent content = m_document.content();
    const std::optional<qsizetype> next = edit(content, m_document.tree());
    if (next)
        replaceAndSelect(std::move(content), *next);
}

void RepeaterController::replaceAndSelect(LibraryContent content, qsizetype position)
{
    m_document.replaceContent(std::move(content));
    selectNode(position + 1);
    emit treeFocusRequested();
}

void RepeaterController::moveNodeUp()
{
    const qsizetype selected = m_selected;
    applyEdit([&](LibraryContent &c, const LibraryTree &tree) { return lirra::moveNodeUp(c, tree, selected); });
}

void RepeaterController::moveNodeDown()
{
    const qsizetype selected = m_selected;
    applyEdit([&](LibraryContent &c, const LibraryTree &tree) { return lirra::moveNodeDown(c, tree, selected); });
}

void RepeaterController::addLesson()
{
    if (!m_document.tree().contains(m_selected))
        return;
    const QString path = m_dialogs.openFileName(
        MediaTitle, m_paths.mediaFolder(),
        QStringLiteral("音频 (*.mp3 *.wav *.ra *.rm *.rmj)") + MediaFilterTail);
    if (path.isEmpty())
        return;
    if (m_document.nodeCount() + 2 > MaxLibraryNodes) {
        refuseAtNodeLimit();
        return;
    }
    commitLessonText();
    // The new lesson's text in the editor's own form: its first mark, an empty line and "<备注>".
    const QString rtf = m_lessonTexts.rtfOfPlainText(NewLessonText);
    LibraryContent content = m_document.content();
    const std::optional<qsizetype> lesson = appendLesson(content, path, rtf);
    if (!lesson)
        return;
    // The clip is loaded by the selection and its waveform prepared once, for the new lesson.
    m_skipMediaPreparation = true;
    replaceAndSelect(std::move(content), *lesson);
    m_skipMediaPreparation = false;
    if (m_selected == *lesson) {
        m_sound.prepare(m_clip.source());
        m_clipPlayer.clip_play();
    }
}

void RepeaterController::deleteSelection()
{
    const LibraryTree &tree = m_document.tree();
    if (!tree.contains(m_selected))
        return;
    const qsizetype selected = m_selected;
    if (tree.isTopLevel(selected) && tree.hasChildren(selected)) {
        if (selected == 0)
            return;
        applyEdit([&](LibraryContent &c, const LibraryTree &t) { return deleteSubtree(c, t, selected); });
        return;
    }
    commitLessonText();
    const qsizetype lesson = tree.lessonOf(selected);
    const QString caption = m_document.content().nodes.at(selected).captionText();
    const bool lastMark = !tree.isTopLevel(selected) && tree.nextSibling(selected) < 0;
    // The mark's text goes from the lesson (stored) and from the reader (shown).
    if (lesson != selected)
        m_markTexts.remove(lesson, caption);
    applyEdit([&](LibraryContent &c, const LibraryTree &t) -> std::optional<qsizetype> {
        const std::optional<qsizetype> next = deleteNode(c, t, selected);
        // After a lesson's last mark the selection stays in that lesson.
        if (next && lastMark)
            return selected - 1;
        return next;
    });
}

void RepeaterController::changeMediaFile()
{
    if (!m_document.tree().contains(m_selected) || !m_document.tree().isTopLevel(m_selected))
        return;
    commitLessonText();
    const QString path = m_dialogs.openFileName(
        MediaTitle, m_paths.mediaFolder(),
        QStringLiteral("RealMedia (*.mp3 *.wav *.ra *.rm *.rmj)") + MediaFilterTail);
    if (path.isEmpty())
        return;
    m_document.setCaption(m_selected, path);
    // The new clip is loaded as a newly shown lesson's is: parked at its start, paused, its
    // waveform prepared and its markers laid once its length is known.
    m_loadedLesson = m_selected;
    loadSource(path, 0, false);
    updateMediaLineAndCaption(m_selected);
}

void RepeaterController::shiftMark(int step)
{
    const LibraryTree &tree = m_document.tree();
    if (!tree.contains(m_selected) || tree.isTopLevel(m_selected))
        return;
    commitLessonText();
    const qsizetype mark = m_selected;
    const qsizetype lesson = tree.lessonOf(mark);
    const QString oldCaption = m_document.content().nodes.at(mark).captionText();
    const std::optional<QString> newCaption = shiftedCaption(oldCaption, step, m_clipPlayer.clip_get_length());
    if (!newCaption || siblingHasCaption(m_document.content(), tree, mark, *newCaption))
        return;
    m_document.setCaption(mark, *newCaption);
    retimeMarkText(lesson, oldCaption, *newCaption);
    // Showing the mark again moves its marker and its repeating stretch.
    selectNode(mark + 1);
    emit marksChanged(lesson);
}

// ---- tree events ----

void RepeaterController::treeMousePressed()
{
    commitLessonText();
    if (m_document.tree().contains(m_selected) && m_document.tree().isTopLevel(m_selected))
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
    // The collapsed node becomes the selected one when the selection was inside it.
    if (tree.contains(m_selected) && tree.isInSubtree(m_selected, position)) {
        commitLessonText();
        selectNode(position + 1);
    }
}

// ---- time marks ----

void RepeaterController::insertMarkText(const QString &caption, MarkTarget target, int caret)
{
    if (!m_document.tree().contains(m_selected))
        return;
    commitLessonText();
    m_markTexts.insert(m_document.tree().lessonOf(m_selected), caption, target, caret);
}

void RepeaterController::reconcileMarks()
{
    const LibraryTree &tree = m_document.tree();
    if (!tree.contains(m_selected))
        return;
    QStringList captions;
    for (qsizetype mark : tree.childrenOf(tree.lessonOf(m_selected)))
        captions << m_document.content().nodes.at(mark).captionText();
    m_markTexts.reconcile(captions);
}

void RepeaterController::highlightMark(const QString &caption)
{
    m_markTexts.highlight(caption);
}

RepeaterController::MarkPointer RepeaterController::hoverMark(int characterPosition)
{
    const LibraryTree &tree = m_document.tree();
    const bool markSelected = tree.contains(m_selected) && !tree.isTopLevel(m_selected);
    return m_markTexts.hover(characterPosition,
                             markSelected ? m_document.content().nodes.at(m_selected).captionText() : QString());
}

void RepeaterController::clickMark()
{
    const LibraryTree &tree = m_document.tree();
    if (!tree.contains(m_selected))
        return;
    const QString caption = m_markTexts.captionAtCaret();
    const qsizetype mark = caption.isEmpty() ? -1 : markCaptioned(tree.lessonOf(m_selected), caption);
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

/*
 * Holds the repeater's choice of library file and of the selected node, and runs structural edits
 * on the records. The library path and the start index come from the repeater settings. read()
 * loads the file, and save() writes it. The choose functions commit and save the old library and
 * then change only the path. Every structural edit goes through applyEdit, which commits the shown
 * text, edits a copy of the records and hands the copy to the document only when the edit yields a
 * next selection.
 */
#include "core/repeater/library_selection.h"

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/repeater/repeater_settings.h"
#include "core/repeater/tree_operations.h"

#include <QFileInfo>

namespace lirra {

namespace {

const QString LibraryKey = QStringLiteral("reallrt");
const QString LibraryFilter = QStringLiteral("lrt files (*.lrt)");
// Its lines end in CR LF, the paragraph break the text boxes count with.
const QString NewLessonText = QStringLiteral("【000:000】\r\n\r\n<备注>\r\n");

} // namespace

LibrarySelection::LibrarySelection(LibraryDocument &document, LessonTexts &texts, LessonMarkTexts &markTexts,
                                   const AppPaths &paths, const SettingsStore &settings, TimerFactory &timers,
                                   MessageSink &messages, FileDialogPort &dialogs, QObject *parent)
    : QObject(parent), m_document(document), m_texts(texts), m_markTexts(markTexts), m_paths(paths),
      m_settings(settings), m_messages(messages), m_dialogs(dialogs), m_remembered(settings, timers)
{
}

// ---- the library file ----

qsizetype LibrarySelection::openRemembered()
{
    // Uses the stored path, or the default library when none is stored, and writes it back so the
    // setting names the file in use. The start index is parsed after trimming: " 7 " gives 7, and
    // text that is not a number gives 1.
    QString path = repeaterSetting(m_settings, LibraryKey);
    if (path.isEmpty())
        path = m_paths.defaultLibraryPath();
    m_document.setCurrentPath(path);
    saveRepeaterSetting(m_settings, LibraryKey, path);
    bool ok = false;
    const qsizetype index =
        repeaterSetting(m_settings, QStringLiteral("realindex"), QStringLiteral("1")).trimmed().toLongLong(&ok);
    return ok ? index : 1;
}

void LibrarySelection::reopenRemembered()
{
    const QString path = repeaterSetting(m_settings, LibraryKey);
    if (!path.isEmpty())
        m_document.setCurrentPath(path);
}

std::optional<qsizetype> LibrarySelection::read(qsizetype startIndex)
{
    QString reason;
    // Positions from the old tree mean nothing after a load, so the selection is dropped before
    // it.
    m_selected = -1;
    if (!m_document.load(&reason)) {
        // Said once for the file, not again when the start-up reads it a second time.
        const QString path = m_document.currentPath();
        if (path != m_unreadableReported) {
            m_unreadableReported = path;
            m_messages.showMessage(unreadableText(path, reason), QString(), MessageIcon::Warning);
        }
        return std::nullopt;
    }
    // Cleared after a good read, so that a later failure of the same file is reported again.
    m_unreadableReported.clear();
    return m_document.library().startIndexFor(startIndex);
}

QString LibrarySelection::unreadableText(const QString &path, const QString &reason)
{
    const QFileInfo file(path);
    QString why;
    // The checks run in this order so the message names the first thing that is wrong. Only a file
    // that exists, is a readable file and is not too large is blamed on its content, with the
    // decoder's reason appended.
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

bool LibrarySelection::save()
{
    // A library that could not be read holds nothing to write; its file stays as it is.
    if (m_document.isEmpty())
        return true;
    // Runs before the write, and runs only when there is a library to write.
    m_remembered.flush();
    QString reason;
    if (m_document.save(&reason))
        return true;
    m_messages.showMessage(QStringLiteral("无法保存听写库文件“%1”：%2。\n内容仍在内存中，下次保存时会再次写入。")
                               .arg(m_document.currentPath(), reason),
                           QString(), MessageIcon::Warning);
    return false;
}

void LibrarySelection::commitAndSave()
{
    // Commits first, so text typed in the box on screen reaches the records that get saved.
    m_texts.commit();
    save();
    // Flushed again here because save() returns before its own flush when the library is empty.
    m_remembered.flush();
}

bool LibrarySelection::chooseNew()
{
    commitAndSave();
    const QString name = m_dialogs.saveFileName(QStringLiteral("新建听写库"), m_paths.libraryFolder() + QLatin1Char('/'),
                                                LibraryFilter, QStringLiteral("lrt"));
    // An empty name leaves the path and the setting unchanged.
    if (name.isEmpty())
        return false;
    // An existing file name is refused before createLibrary is tried.
    if (QFileInfo::exists(name)) {
        m_messages.showMessage(QStringLiteral("文件已存在，请输入其它文件名！"), QStringLiteral("新建听写库"),
                               MessageIcon::Information);
        return false;
    }
    QString reason;
    if (!TextLibrary::createLibrary(name, &reason)) {
        m_messages.showMessage(QStringLiteral("无法创建听写库文件“%1”：%2。").arg(name, reason), QString(),
                               MessageIcon::Warning);
        return false;
    }
    // The setting and the current path move to the new file only after it has been created.
    // Nothing is read here.
    saveRepeaterSetting(m_settings, LibraryKey, name);
    m_document.setCurrentPath(name);
    return true;
}

bool LibrarySelection::chooseExisting()
{
    commitAndSave();
    const QString name = m_dialogs.openFileName(QStringLiteral("打开听写库"), m_paths.libraryFolder() + QLatin1Char('/'),
                                                LibraryFilter);
    if (name.isEmpty())
        return false;
    // There is no existence check here; a file that cannot be read is reported later, when read()
    // loads it.
    saveRepeaterSetting(m_settings, LibraryKey, name);
    m_document.setCurrentPath(name);
    return true;
}

// ---- the selection ----

qsizetype LibrarySelection::selectedLesson() const
{
    const LibraryTree &tree = m_document.tree();
    // A selection outside the tree gives -1; otherwise the result is the lesson the tree places it
    // in.
    return tree.contains(m_selected) ? tree.lessonOf(m_selected) : -1;
}

qsizetype LibrarySelection::selectedMarkRow() const
{
    const qsizetype lesson = selectedLesson();
    // Also -1 when the lesson itself is selected. Otherwise the row is the mark's index among the
    // lesson's children: with marks at 4, 5 and 6 and 5 selected, the row is 1.
    if (lesson < 0 || lesson == m_selected)
        return -1;
    const auto marks = m_document.tree().childrenOf(lesson);
    const auto it = std::find(marks.begin(), marks.end(), m_selected);
    return it == marks.end() ? -1 : qsizetype(it - marks.begin());
}

void LibrarySelection::select(qsizetype position)
{
    // A position outside the tree clears the selection. selectionChanged is emitted either way,
    // but only a real selection is remembered.
    m_selected = m_document.tree().contains(position) ? position : -1;
    emit selectionChanged(m_selected);
    if (m_selected >= 0)
        m_remembered.remember(selectedLesson());
    updateNodeToolbar();
}

void LibrarySelection::updateNodeToolbar()
{
    const NodeToolbarState state = nodeToolbarState(m_document.tree(), m_selected);
    // nodeToolbarChanged fires only when the computed state differs from the last one.
    if (state == m_nodeToolbar)
        return;
    m_nodeToolbar = state;
    emit nodeToolbarChanged();
}

// ---- marks ----

QString LibrarySelection::captionOf(qsizetype position) const
{
    return m_document.content().nodes.at(position).captionText();
}

QList<qint64> LibrarySelection::markStartsMs(qsizetype lesson) const
{
    QList<qint64> starts;
    if (!m_document.tree().contains(lesson))
        return starts;
    for (qsizetype mark : m_document.tree().childrenOf(lesson))
        starts.append(msFromCaption(captionOf(mark)).value_or(-1));
    return starts;
}

qsizetype LibrarySelection::markCaptioned(qsizetype lesson, const QString &caption) const
{
    // The first mark whose caption is equal wins; -1 when no mark matches.
    for (qsizetype m : m_document.tree().childrenOf(lesson)) {
        if (captionOf(m) == caption)
            return m;
    }
    return -1;
}

void LibrarySelection::refuseAtNodeLimit()
{
    m_messages.showMessage(QStringLiteral("听写库已有 %1 个节点，不能再添加节点。").arg(m_document.nodeCount()), QString(),
                           MessageIcon::Information);
}

// ---- edits of the structure ----

std::optional<qsizetype> LibrarySelection::applyEdit(const Edit &edit)
{
    // Without a valid selection, nothing is committed or edited.
    if (!m_document.tree().contains(m_selected))
        return std::nullopt;
    // Committed before the copy, or the copy would miss text still only on screen.
    m_texts.commit();
    LibraryContent content = m_document.content();
    const std::optional<qsizetype> next = edit(content, m_document.tree());
    // The edit returns the position to select next. When it returns none, the copy is dropped and
    // the document keeps its records and tree.
    if (next)
        m_document.replaceContent(std::move(content));
    return next;
}

std::optional<qsizetype> LibrarySelection::moveUp()
{
    // Copied into a local so the lambda edits the position that was selected when the call began.
    const qsizetype selected = m_selected;
    return applyEdit([&](LibraryContent &c, const LibraryTree &tree) { return moveNodeUp(c, tree, selected); });
}

std::optional<qsizetype> LibrarySelection::moveDown()
{
    const qsizetype selected = m_selected;
    return applyEdit([&](LibraryContent &c, const LibraryTree &tree) { return moveNodeDown(c, tree, selected); });
}

std::optional<qsizetype> LibrarySelection::deleteSelection()
{
    const LibraryTree &tree = m_document.tree();
    if (!tree.contains(m_selected))
        return std::nullopt;
    const qsizetype selected = m_selected;
    // A lesson with marks is deleted together with its whole subtree, except at position 0, where
    // the call is refused.
    if (tree.isTopLevel(selected) && tree.hasChildren(selected)) {
        if (selected == 0)
            return std::nullopt;
        return applyEdit([&](LibraryContent &c, const LibraryTree &t) { return deleteSubtree(c, t, selected); });
    }
    m_texts.commit();
    // The lesson and the last-mark test are taken from the tree before the edit replaces it.
    const qsizetype lesson = tree.lessonOf(selected);
    const bool lastMark = !tree.isTopLevel(selected) && tree.nextSibling(selected) < 0;
    // The mark's text goes from the lesson (stored) and from the reader (shown).
    if (lesson != selected)
        m_markTexts.remove(lesson, captionOf(selected));
    // For a last mark, selected - 1 is the node just before it in pre-order, which lies in the
    // same lesson: either the previous mark or the lesson itself.
    return applyEdit([&](LibraryContent &c, const LibraryTree &t) -> std::optional<qsizetype> {
        const std::optional<qsizetype> next = deleteNode(c, t, selected);
        // After a lesson's last mark the selection stays in that lesson.
        if (next && lastMark)
            return selected - 1;
        return next;
    });
}

std::optional<qsizetype> LibrarySelection::appendLesson(const QString &mediaPath)
{
    // Leaves room for two new nodes. With MaxLibraryNodes - 1 nodes the call is refused; with
    // MaxLibraryNodes - 2 it goes ahead.
    if (m_document.nodeCount() + 2 > MaxLibraryNodes) {
        refuseAtNodeLimit();
        return std::nullopt;
    }
    // The new lesson's text in the editor's own form: its first mark, an empty line and "<备注>".
    const QString rtf = m_texts.rtfOfPlainText(NewLessonText);
    // applyEdit still requires a selected node, although the appended lesson does not depend on
    // which one.
    return applyEdit([&](LibraryContent &c, const LibraryTree &) { return lirra::appendLesson(c, mediaPath, rtf); });
}

} // namespace lirra

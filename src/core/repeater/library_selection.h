#pragma once
// The open library and the selected node: reading and saving the library file (a failure said
// once, in Chinese, and never written over), 新建 and 打开, the selection with the node toolbar
// it enables and the lesson remembered for the next start ("realindex"), and the edits of the
// tree's structure. It shows nothing itself: the caller shows the node it selects.
//
// Every edit of the structure commits the text on screen first (through LessonTexts), so the
// records it copies hold the learner's typing.

#include "core/common/app_paths.h"
#include "core/common/file_dialog_port.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/common/timer_factory.h"
#include "core/repeater/lesson_mark_texts.h"
#include "core/repeater/lesson_texts.h"
#include "core/repeater/library_document.h"
#include "core/repeater/node_toolbar.h"
#include "core/repeater/remembered_lesson.h"

#include <QObject>

#include <functional>
#include <optional>

namespace lirra {

class LibrarySelection : public QObject {
    Q_OBJECT
public:
    LibrarySelection(LibraryDocument &document, LessonTexts &texts, LessonMarkTexts &markTexts,
                     const AppPaths &paths, const SettingsStore &settings, TimerFactory &timers,
                     MessageSink &messages, FileDialogPort &dialogs, QObject *parent = nullptr);

    LibraryDocument &document() { return m_document; }
    const LibraryDocument &document() const { return m_document; }

    // ---- the library file ----
    // The library named by the settings (the default one, remembered at once, when none is) and
    // the 1-based index of the lesson shown last.
    qsizetype openRemembered();
    // The library of the settings again (a start with an argument may have changed it).
    void reopenRemembered();
    // Reads the library at its current path; the 1-based index of the node to show (startIndex,
    // or node 1 when it names no node), or nullopt when the file cannot be read: that is said
    // once for the file, the library is then empty and nothing is written until another one is
    // opened.
    std::optional<qsizetype> read(qsizetype startIndex);
    // Writes the library; a failure is said naming the file, the memory copy stays.
    bool save();
    // Commits the text on screen, saves and writes the remembered lesson.
    void commitAndSave();
    // 新建 and 打开: true when another library was chosen (its path is current and remembered).
    bool chooseNew();
    bool chooseExisting();

    // ---- the selection ----
    qsizetype selected() const { return m_selected; }
    // The lesson of the selection, -1 for none.
    qsizetype selectedLesson() const;
    // The selected mark's row among its lesson's marks; -1 when no mark is selected.
    qsizetype selectedMarkRow() const;
    // Selects a node (-1: none); its lesson is remembered and the node toolbar follows.
    void select(qsizetype position);
    const NodeToolbarState &nodeToolbar() const { return m_nodeToolbar; }
    // Writes the remembered lesson now.
    void flushRemembered() { m_remembered.flush(); }

    // ---- marks ----
    QString captionOf(qsizetype position) const;
    // The start of each mark of `lesson` in ms, in mark order (-1 for a caption that is no time).
    QList<qint64> markStartsMs(qsizetype lesson) const;
    // The mark of `lesson` captioned `caption`; -1 for none.
    qsizetype markCaptioned(qsizetype lesson, const QString &caption) const;
    // The one message of a library that holds as many nodes as it can.
    void refuseAtNodeLimit();

    // ---- edits of the structure; each returns the position to show next ----
    using Edit = std::function<std::optional<qsizetype>(LibraryContent &, const LibraryTree &)>;
    // Commits the text on screen, applies `edit` to a copy of the records and takes the copy.
    std::optional<qsizetype> applyEdit(const Edit &edit);
    std::optional<qsizetype> moveUp();
    std::optional<qsizetype> moveDown();
    // The selected subtree or node; a mark's text leaves its lesson with it.
    std::optional<qsizetype> deleteSelection();
    // A lesson for `mediaPath` after the last one, its text the new lesson's template.
    std::optional<qsizetype> appendLesson(const QString &mediaPath);

signals:
    void selectionChanged(qsizetype position);
    void nodeToolbarChanged();

private:
    static QString unreadableText(const QString &path, const QString &reason);
    void updateNodeToolbar();

    LibraryDocument &m_document;
    LessonTexts &m_texts;
    LessonMarkTexts &m_markTexts;
    const AppPaths &m_paths;
    const SettingsStore &m_settings;
    MessageSink &m_messages;
    FileDialogPort &m_dialogs;
    RememberedLesson m_remembered;
    qsizetype m_selected = -1;
    NodeToolbarState m_nodeToolbar{};
    QString m_unreadableReported; // the library whose failure was said last
};

} // namespace lirra

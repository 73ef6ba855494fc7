#pragma once
// The repeater window's sequence without the window: loading and unloading, the library file
// dialogs, edit mode, the tree pane, the main and node toolbars dispatched by key, the tree's
// events and selectNode's tree and text steps. The window binds its controls to the signals and
// forwards its events; everything it shows comes from here.
//
// Node indexes are 1-based where the name says "index" (selectNode, realindex); every other
// number is a 0-based record position.

#include "core/common/app_paths.h"
#include "core/common/file_dialog_port.h"
#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/common/web_address.h"
#include "core/media/clip_player.h"
#include "core/repeater/lesson_text_port.h"
#include "core/repeater/library_document.h"
#include "core/repeater/node_toolbar.h"

#include <QObject>

#include <functional>
#include <optional>

namespace lirra {

class RepeaterController : public QObject {
    Q_OBJECT
public:
    RepeaterController(const AppPaths &paths, const SettingsStore &settings, MessageSink &messages,
                       FileDialogPort &dialogs, LessonTextPort &texts, LauncherPort &launcher,
                       ClipPlayer &clipPlayer, QObject *parent = nullptr);

    static QString windowTitleBase() { return QStringLiteral("Lirra复读机 V3.0"); }

    const LibraryDocument &document() const { return m_document; }
    qsizetype selectedPosition() const { return m_selected; }
    // The lesson whose media is in the player, -1 before the first.
    qsizetype loadedLesson() const { return m_loadedLesson; }
    bool editMode() const { return m_editMode; }
    bool treePaneShown() const { return m_treeShown; }
    bool dictationEnabled() const { return m_dictationEnabled; }
    bool skipMediaPreparation() const { return m_skipMediaPreparation; }
    const NodeToolbarState &nodeToolbar() const { return m_nodeToolbar; }
    const QString &windowCaption() const { return m_windowCaption; }
    const QString &mediaLine() const { return m_mediaLine; }

    // Window load: the library named by the settings (the default one, remembered at once, when
    // none is), shown at the remembered lesson.
    void load();
    // The start-up tick of a repeater started with an argument: the library again, at node 1.
    void startUpTick();
    // Window unload: the text on screen goes into its lesson and the library is saved. Runs once;
    // then unloaded() is emitted and the process is to end.
    void unload();

    // Reads the library at its current path and shows startIndex (node 1 when it names no node).
    // A library that cannot be read is reported once, naming the file and the reason; the tree
    // and both texts are then empty and nothing is written until another library is opened.
    void loadLibrary(qsizetype startIndex);
    // Writes the library; a failure is reported naming the file, the memory copy stays.
    bool saveLibrary();
    // The one way to show a node (1-based index).
    void selectNode(qsizetype index);
    // Copies the text on screen into the lesson of the selection.
    void commitLessonText();

    void mainToolbarClicked(const QString &key);
    void mainMenuClicked(const QString &key);
    void nodeToolbarClicked(const QString &key);
    // The tree pane's own close button.
    void treePaneCloseClicked();

    // Tree events. The press comes before the tree moves its selection.
    void treeMousePressed();
    void treeArrowKeyPressed();
    void treeNodeClicked(qsizetype position);
    void treeNodeExpanded(qsizetype position);
    void treeNodeCollapsed(qsizetype position);

    // Node operations (the node toolbar's buttons call them when enabled).
    void addLesson();
    void deleteSelection();
    void changeMediaFile();
    void moveNodeUp();
    void moveNodeDown();
    void shiftMark(int step);
    // A new node captioned `caption` after the selection's level; selects it. A library at the
    // 16-bit node limit refuses with a message.
    bool insertNode(const QString &caption);

    // Home page and download page addresses when the settings hold none.
    static QString defaultHomePage() { return productHomePage(); }
    static QString defaultDownloadPage() { return productDownloadPage(); }

signals:
    void selectionChanged(qsizetype position);
    void nodeToolbarChanged();
    void editModeChanged(bool on);
    void treePaneChanged(bool shown);
    void dictationChanged();
    void windowCaptionChanged(const QString &caption);
    void mediaLineChanged(const QString &line);
    void treeFocusRequested();
    void unloaded();

private:
    struct BoxCache {
        bool valid = false;
        QByteArray richText; // the record bytes the box was last filled from or stored into
    };

    void newLibrary();
    void openLibrary();
    void commitAndSave();
    void setEditMode(bool on);
    void setTreePaneShown(bool shown);
    void exportCourse();
    void openSettingsAddress(const QString &key, const QString &fallback);
    void openHelp();
    void showEmpty();
    void applyEdit(const std::function<std::optional<qsizetype>(LibraryContent &, const LibraryTree &)> &edit);
    void replaceAndSelect(LibraryContent content, qsizetype position);
    void fillBox(LessonTextPort::Box box, qsizetype lesson);
    void storeEditorInto(qsizetype lesson);
    bool boxShows(LessonTextPort::Box box, qsizetype lesson) const;
    void rememberLesson(qsizetype lesson);
    void writeRememberedLesson();
    void updateNodeToolbar();
    void updateMediaLineAndCaption(qsizetype position);
    void setDictationEnabled(bool enabled);
    void replaceMarkText(LessonTextPort::Box box, const QString &oldCaption, const QString &newCaption);
    QString startupSetting(const QString &key, const QString &fallback = {}) const;
    void saveStartupSetting(const QString &key, const QString &value) const;

    const AppPaths &m_paths;
    const SettingsStore &m_settings;
    MessageSink &m_messages;
    FileDialogPort &m_dialogs;
    LessonTextPort &m_texts;
    LauncherPort &m_launcher;
    ClipPlayer &m_clipPlayer;

    LibraryDocument m_document;
    qsizetype m_selected = -1;
    qsizetype m_loadedLesson = -1;
    bool m_editMode = false;
    bool m_treeShown = true;
    bool m_dictationEnabled = false;
    bool m_skipMediaPreparation = false;
    bool m_firstShow = true;
    bool m_unloaded = false;
    NodeToolbarState m_nodeToolbar{};
    QString m_windowCaption;
    QString m_mediaLine;
    QString m_rememberedIndex; // 1-based index of the lesson shown last
    QString m_writtenIndex;    // the value last written to the settings
    BoxCache m_editorCache;
    BoxCache m_readerCache;
};

} // namespace lirra

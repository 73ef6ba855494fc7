#pragma once
// The repeater window: its caption, the text library loaded from the settings at load time, the
// library tree, and the one-shot start-up timer Timer6.

#include "core/common/app_paths.h"
#include "core/common/settings_store.h"
#include "core/repeater/text_library.h"

#include <QMainWindow>

class QTimer;
class QTreeWidget;

namespace lirra {

namespace gui {
class RichTextBox;
}

class bofang : public QMainWindow {
    Q_OBJECT
public:
    bofang(const AppPaths &paths, const SettingsStore &settings, QWidget *parent = nullptr);

    QTimer *Timer6() const { return m_timer6; }
    const TextLibrary &library() const { return m_library; }
    // 1-based index of the node shown, 0 when the library could not be read.
    qsizetype shownIndex() const { return m_shownIndex; }

    // Reads the library at its current path and shows startIndex (node 1 when it is too large).
    // A library that cannot be read leaves an empty tree and an empty text.
    void loadLibrary(qsizetype startIndex);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void startUpTick();
    void showNode(qsizetype index);
    void rebuildTree();

    const AppPaths &m_paths;
    const SettingsStore &m_settings;
    TextLibrary m_library;
    qsizetype m_shownIndex = 0;
    QTimer *m_timer6 = nullptr;
    QTreeWidget *m_tree = nullptr;
    gui::RichTextBox *m_reader = nullptr; // the read-only lesson text
};

} // namespace lirra

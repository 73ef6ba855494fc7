/*
 * Runs the repeater's main window: a tree of the text library beside a read-only rich text box. At
 * construction the library path comes from the "mirlet"/"Startup" settings, or the default path
 * when that is empty, and is written back. The start node comes from "realindex". loadLibrary()
 * reads the library and shows a node, and showNode() rebuilds the tree and shows the text of that
 * node's top-level ancestor. Timer6, a 10 ms one-shot, reloads from the stored path at node 1.
 * Closing the window saves the library.
 */
#include "gui/repeater/bofang.h"

#include "gui/widgets/rich_text_box.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>

namespace lirra {

namespace {
const QString App = QStringLiteral("mirlet");
const QString Startup = QStringLiteral("Startup");
} // namespace

bofang::bofang(const AppPaths &paths, const SettingsStore &settings, QWidget *parent)
    : QMainWindow(parent), m_paths(paths), m_settings(settings)
{
    setObjectName(QStringLiteral("bofang"));
    setWindowTitle(QStringLiteral("Lirra复读机 V3.0"));

    m_timer6 = new QTimer(this);
    m_timer6->setObjectName(QStringLiteral("Timer6"));
    m_timer6->setInterval(10);
    m_timer6->setSingleShot(true);
    connect(m_timer6, &QTimer::timeout, this, &bofang::startUpTick);

    auto *splitter = new QSplitter(this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("TreeView2"));
    m_tree->setHeaderHidden(true);
    m_reader = new gui::RichTextBox(splitter);
    m_reader->setObjectName(QStringLiteral("RichTextBox2"));
    m_reader->setLocked(true);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);

    // The library named by the settings, written back so that a fresh store remembers it.
    QString path = m_settings.get(App, Startup, QStringLiteral("reallrt"));
    if (path.isEmpty())
        path = m_paths.defaultLibraryPath();
    m_library.setCurrentPath(path);
    m_settings.save(App, Startup, QStringLiteral("reallrt"), path);

    bool ok = false;
    const QString index = m_settings.get(App, Startup, QStringLiteral("realindex"));
    // An empty or unparsable "realindex" starts at node 1. Example: "7" gives 7 and "abc" gives 1.
    qsizetype startIndex = index.isEmpty() ? 1 : index.toLongLong(&ok);
    if (!index.isEmpty() && !ok)
        startIndex = 1;
    loadLibrary(startIndex);
}

void bofang::loadLibrary(qsizetype startIndex)
{
    // Painting is held off so the tree and text are not drawn half rebuilt.
    setUpdatesEnabled(false);
    if (m_library.load()) {
        showNode(m_library.startIndexFor(startIndex));
    } else {
        // On failure 0 marks that nothing is shown.
        m_shownIndex = 0;
        m_tree->clear();
        m_reader->setText(QString());
    }
    setUpdatesEnabled(true);
}

void bofang::startUpTick()
{
    m_library.setCurrentPath(m_settings.get(App, Startup, QStringLiteral("reallrt")));
    loadLibrary(1);
    m_timer6->stop();
}

void bofang::showNode(qsizetype index)
{
    m_shownIndex = index;
    rebuildTree();
    // Indexes are 1-based here and 0-based in the library. Parents are followed until one is
    // negative. Example: index 5 is node 4; if node 4's parent is 2 and node 2's parent is -1,
    // node 2's text is shown.
    qsizetype lesson = index - 1;
    while (m_library.parentOf(lesson) >= 0)
        lesson = m_library.parentOf(lesson);
    m_reader->setTextRtf(m_library.node(lesson).richTextString());
}

void bofang::rebuildTree()
{
    m_tree->clear();
    // A child's item is made under items[parent], which holds only items already built. So a
    // parent has to come before its children in node order.
    QList<QTreeWidgetItem *> items(m_library.nodeCount(), nullptr);
    for (qsizetype p = 0; p < m_library.nodeCount(); ++p) {
        const qsizetype parent = m_library.parentOf(p);
        auto *item = parent >= 0 ? new QTreeWidgetItem(items[parent]) : new QTreeWidgetItem(m_tree);
        item->setText(0, m_library.node(p).captionText());
        // Each item stores "r" and its 1-based index; node 0 stores "r1".
        item->setData(0, Qt::UserRole, QStringLiteral("r%1").arg(p + 1));
        items[p] = item;
    }
    m_tree->expandAll();
    // The shown node is selected only when its index is within the tree.
    if (m_shownIndex >= 1 && m_shownIndex <= items.size())
        m_tree->setCurrentItem(items[m_shownIndex - 1]);
}

void bofang::closeEvent(QCloseEvent *event)
{
    m_library.save();
    event->accept();
}

} // namespace lirra

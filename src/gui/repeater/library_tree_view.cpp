/*
 * Sets up a one-column, read-only, single-selection tree and emits signals around the base event
 * handling. The press handler stores the current index before the base moves the selection, and
 * the release handler compares against it afterwards.
 */
#include "gui/repeater/library_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace lirra::gui {

LibraryTreeView::LibraryTreeView(QWidget *parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Long media paths scroll sideways instead of being cut (see fitWidthTo).
    header()->setStretchLastSection(false);
}

void LibraryTreeView::fitWidthTo(const QString &longestCaption, int depth)
{
    // Example: indentation 20, depth 2, a 16-pixel icon and a 200-pixel caption need 20*3 + 16 +
    // 16 + 200 = 292 pixels.
    const int needed = indentation() * (depth + 1) + iconSize().width() + 16
                       + fontMetrics().horizontalAdvance(longestCaption);
    header()->resizeSection(0, std::max(viewport()->width(), needed));
}

void LibraryTreeView::mousePressEvent(QMouseEvent *event)
{
    m_currentAtPress = currentIndex();
    // Emitted before the base handler, so listeners still see the old selection.
    emit pressedBeforeSelection();
    QTreeView::mousePressEvent(event);
}

void LibraryTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // All three must hold: the row under the release is valid, it was current at the press, and it
    // is still current. A press that changed the current row fails the second test.
    if (at.isValid() && at == m_currentAtPress && at == currentIndex())
        emit currentClickedAgain(at);
    // Cleared so that a release with no press of its own cannot match a stale index.
    m_currentAtPress = QPersistentModelIndex();
}

void LibraryTreeView::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the base handler moves the selection.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit arrowKeyPressed();
    QTreeView::keyPressEvent(event);
}

} // namespace lirra::gui

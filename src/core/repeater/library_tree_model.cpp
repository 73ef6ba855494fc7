/*
 * Presents LibraryTree as a QAbstractItemModel. Each index carries its record position as the
 * internal id, so parent and row lookups go straight to the tree. The document's structure signals
 * bracket a full reset, and a caption change refreshes the display role of one index.
 */
#include "core/repeater/library_tree_model.h"

namespace lirra {

LibraryTreeModel::LibraryTreeModel(const LibraryDocument &document, QObject *parent)
    : QAbstractItemModel(parent), m_document(document)
{
    // The reset begins before the document swaps its structure and ends after it, so views never
    // read rows from a half-replaced tree.
    connect(&document, &LibraryDocument::aboutToReplaceStructure, this, &LibraryTreeModel::beginResetModel);
    connect(&document, &LibraryDocument::structureReplaced, this, &LibraryTreeModel::endResetModel);
    connect(&document, &LibraryDocument::captionChanged, this, [this](qsizetype position) {
        const QModelIndex i = indexOf(position);
        if (i.isValid())
            emit dataChanged(i, i, {Qt::DisplayRole});
    });
}

QModelIndex LibraryTreeModel::indexOf(qsizetype position) const
{
    const LibraryTree &tree = m_document.tree();
    if (!tree.contains(position))
        return {};
    // The row comes from the tree, so it matches the row that index() gives for the same parent.
    return createIndex(int(tree.rowOf(position)), 0, quintptr(position));
}

qsizetype LibraryTreeModel::positionOf(const QModelIndex &index)
{
    return index.isValid() ? qsizetype(index.internalId()) : -1;
}

QModelIndex LibraryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // An index from another model carries a foreign internal id, so it is refused; an invalid
    // parent means the top level (position -1).
    if (column != 0 || row < 0 || (parent.isValid() && parent.model() != this))
        return {};
    const std::span<const qsizetype> children = m_document.tree().childrenOf(positionOf(parent));
    if (size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, quintptr(children[size_t(row)]));
}

QModelIndex LibraryTreeModel::parent(const QModelIndex &child) const
{
    const qsizetype position = positionOf(child);
    if (!m_document.tree().contains(position))
        return {};
    // For a top-level node parentOf is -1, and indexOf turns that into the invalid root index.
    return indexOf(m_document.tree().parentOf(position));
}

int LibraryTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const qsizetype position = positionOf(parent);
    // A stale index whose position no longer exists after a reset gets no rows.
    if (position >= 0 && !m_document.tree().contains(position))
        return 0;
    return int(m_document.tree().childrenOf(position).size());
}

int LibraryTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant LibraryTreeModel::data(const QModelIndex &index, int role) const
{
    const qsizetype position = positionOf(index);
    if (!m_document.tree().contains(position))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_document.content().nodes.at(position).captionText();
    case ImageKeyRole:
        return m_document.tree().hasChildren(position) ? QStringLiteral("f7") : QStringLiteral("f8");
    case NodeKeyRole:
        // Keys are 1-based: position 0 gives "r1".
        return QStringLiteral("r%1").arg(position + 1);
    case PositionRole:
        return position;
    default:
        return {};
    }
}

} // namespace lirra

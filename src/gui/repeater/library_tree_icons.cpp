/*
 * Supplies the tree's decoration icons from the base model's image key and leaves every other role
 * to the base model.
 */
#include "gui/repeater/library_tree_icons.h"

namespace lirra::gui {

LibraryTreeIcons::LibraryTreeIcons(const LibraryDocument &document, QIcon withChildren, QIcon withoutChildren,
                                   QObject *parent)
    : LibraryTreeModel(document, parent), m_f7(std::move(withChildren)), m_f8(std::move(withoutChildren))
{
}

QVariant LibraryTreeIcons::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.isValid())
        return LibraryTreeModel::data(index, ImageKeyRole).toString() == QLatin1String("f7") ? m_f7 : m_f8;
    return LibraryTreeModel::data(index, role);
}

} // namespace lirra::gui

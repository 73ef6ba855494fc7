#pragma once
// The library tree model with the pictures of its image keys: "f7" for a node with children,
// "f8" for one without.

#include "core/repeater/library_tree_model.h"

#include <QIcon>

namespace lirra::gui {

class LibraryTreeIcons : public LibraryTreeModel {
    Q_OBJECT
public:
    LibraryTreeIcons(const LibraryDocument &document, QIcon withChildren, QIcon withoutChildren,
                     QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QIcon m_f7;
    QIcon m_f8;
};

} // namespace lirra::gui

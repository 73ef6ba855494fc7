#pragma once
// The library tree as a Qt item model, one column. A node's display text is its caption; its
// image key is "f7" when it has children and "f8" when it has none; its key is "r" + index.
// A caption edit signals dataChanged for that node, a structural edit a model reset; showing
// another node changes nothing here.

#include "core/repeater/library_document.h"

#include <QAbstractItemModel>

namespace lirra {

class LibraryTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { ImageKeyRole = Qt::UserRole + 1, NodeKeyRole, PositionRole };

    explicit LibraryTreeModel(const LibraryDocument &document, QObject *parent = nullptr);

    QModelIndex indexOf(qsizetype position) const;
    // The record position of an index of this model, -1 for an invalid index.
    static qsizetype positionOf(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const LibraryDocument &m_document;
};

} // namespace lirra

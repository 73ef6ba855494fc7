#pragma once
// The shape of a text library as its tree shows it, computed from the records in one pass.
// Positions are 0-based record positions (node index − 1). A record with relation 4 becomes the
// last child of its relative node, any other relation the last sibling of it; a relativeIndex that
// does not name an earlier node counts as 1. Children keep record order.

#include "core/repeater/library_codec.h"

#include <QList>

#include <span>

namespace lirra {

class LibraryTree {
public:
    LibraryTree() = default;
    explicit LibraryTree(const LibraryContent &content);

    qsizetype size() const { return m_parent.size(); }
    bool contains(qsizetype position) const { return position >= 0 && position < size(); }

    // -1 for a top-level node.
    qsizetype parentOf(qsizetype position) const { return m_parent.at(position); }
    bool isTopLevel(qsizetype position) const { return m_parent.at(position) < 0; }
    // The top-level ancestor (the lesson), the node itself when it is top-level.
    qsizetype lessonOf(qsizetype position) const;
    // Children of a node, or the top-level nodes for parent -1.
    std::span<const qsizetype> childrenOf(qsizetype parent) const;
    bool hasChildren(qsizetype position) const { return m_childStart.at(position + 1) > m_childStart.at(position); }
    // Row of the node among its parent's children.
    qsizetype rowOf(qsizetype position) const { return m_row.at(position); }
    // -1 when there is none.
    qsizetype previousSibling(qsizetype position) const;
    qsizetype nextSibling(qsizetype position) const;
    // The first position after the node's subtree as the tree sees it: its next sibling, else the
    // next sibling of its nearest ancestor that has one, else size().
    qsizetype endOfSubtree(qsizetype position) const;
    // True when `position` is `ancestor` or lies below it.
    bool isInSubtree(qsizetype position, qsizetype ancestor) const;

private:
    QList<qsizetype> m_parent;
    QList<qsizetype> m_row;
    // The children of node p are m_children[m_childStart[p] .. m_childStart[p + 1]), in record
    // order; the top-level nodes are m_topLevel.
    QList<qsizetype> m_childStart;
    QList<qsizetype> m_children;
    QList<qsizetype> m_topLevel;
};

// The repairs a tree rebuild makes to the records: a relativeIndex of 0 or below becomes 1, and a
// childless node whose caption is a time written before tenths were stored (ddd:dd) gets a "0"
// appended. Returns the positions whose caption changed.
QList<qsizetype> repairRecords(LibraryContent &content, const LibraryTree &tree);

} // namespace lirra

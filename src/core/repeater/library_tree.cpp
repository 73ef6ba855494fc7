/*
 * Turns the flat records into parent, row and child lists in one forward pass, and applies the
 * repairs a rebuild makes to the records. Per-parent child counts become start offsets into one
 * shared array, so childrenOf returns a span into it without copying. Every parent is an earlier
 * record, so a walk up m_parent always reaches a top-level node.
 */
#include "core/repeater/library_tree.h"

namespace lirra {

namespace {

// True only for exactly six characters with ':' at index 3 and digits elsewhere: "123:45" passes,
// while "123:450" and "12a:45" fail.
bool isOldTimeCaption(const QString &caption)
{
    if (caption.size() != 6 || caption.at(3) != QLatin1Char(':'))
        return false;
    for (int i : {0, 1, 2, 4, 5}) {
        if (caption.at(i) < QLatin1Char('0') || caption.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

LibraryTree::LibraryTree(const LibraryContent &content)
{
    const qsizetype n = content.nodeCount();
    m_parent.resize(n, -1);
    m_row.resize(n, 0);
    // Until the prefix sum below, slot parent + 1 of m_childStart counts that parent's children;
    // slot n ends up as the total.
    m_childStart.fill(0, n + 1);
    qsizetype *parents = m_parent.data();
    qsizetype *rows = m_row.data();
    qsizetype *counts = m_childStart.data();
    for (qsizetype p = 0; p < n; ++p) {
        qsizetype parent = -1;
        if (p > 0) {
            const NodeRecord &record = content.nodes.at(p);
            qsizetype relative = record.relativeIndex - 1;
            // A relative that does not name an earlier record falls back to position 0, which
            // keeps every parent earlier than its children.
            if (relative < 0 || relative >= p)
                relative = 0;
            parent = record.relation == NodeRecord::RelationChild ? relative : parents[relative];
        }
        parents[p] = parent;
        if (parent < 0) {
            rows[p] = m_topLevel.size();
            m_topLevel.append(p);
        } else {
            rows[p] = counts[parent + 1]++;
        }
    }
    // Now counts[p] is the number of children of all nodes before p: two children under node 0
    // turn [0, 2, 0, 0] into [0, 2, 2, 2].
    for (qsizetype p = 0; p < n; ++p)
        counts[p + 1] += counts[p];
    m_children.resize(n);
    qsizetype *children = m_children.data();
    for (qsizetype p = 0; p < n; ++p) {
        if (parents[p] >= 0)
            children[counts[parents[p]] + rows[p]] = p;
    }
}

qsizetype LibraryTree::lessonOf(qsizetype position) const
{
    while (m_parent.at(position) >= 0)
        position = m_parent.at(position);
    return position;
}

std::span<const qsizetype> LibraryTree::childrenOf(qsizetype parent) const
{
    if (parent < 0)
        return {m_topLevel.constData(), size_t(m_topLevel.size())};
    const qsizetype first = m_childStart.at(parent);
    return {m_children.constData() + first, size_t(m_childStart.at(parent + 1) - first)};
}

qsizetype LibraryTree::previousSibling(qsizetype position) const
{
    const qsizetype row = m_row.at(position);
    return row > 0 ? childrenOf(m_parent.at(position))[size_t(row - 1)] : -1;
}

qsizetype LibraryTree::nextSibling(qsizetype position) const
{
    const std::span<const qsizetype> siblings = childrenOf(m_parent.at(position));
    const size_t next = size_t(m_row.at(position) + 1);
    return next < siblings.size() ? siblings[next] : -1;
}

qsizetype LibraryTree::endOfSubtree(qsizetype position) const
{
    // The climb stops at the first ancestor that has a later sibling; a node in the last branch of
    // the tree gets size().
    for (qsizetype p = position; p >= 0; p = m_parent.at(p)) {
        const qsizetype next = nextSibling(p);
        if (next >= 0)
            return next;
    }
    return size();
}

bool LibraryTree::isInSubtree(qsizetype position, qsizetype ancestor) const
{
    for (qsizetype p = position; p >= 0; p = m_parent.at(p)) {
        if (p == ancestor)
            return true;
    }
    return false;
}

QList<qsizetype> repairRecords(LibraryContent &content, const LibraryTree &tree)
{
    QList<qsizetype> changed;
    for (qsizetype p = 0; p < content.nodeCount(); ++p) {
        NodeRecord &record = content.nodes[p];
        // Node 0 is never attached to another node, so its relativeIndex is left alone.
        if (p > 0 && record.relativeIndex <= 0)
            record.relativeIndex = 1;
        // Six characters are twelve caption bytes.
        if (record.caption.size() == 12 && !tree.hasChildren(p)) {
            const QString caption = record.captionText();
            if (isOldTimeCaption(caption)) {
                record.setCaptionText(caption + QLatin1Char('0'));
                changed.append(p);
            }
        }
    }
    return changed;
}

} // namespace lirra

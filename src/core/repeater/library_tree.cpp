#include "core/repeater/library_tree.h"

namespace lirra {

namespace {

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
    m_children.resize(n);
    for (qsizetype p = 0; p < n; ++p) {
        qsizetype parent = -1;
        if (p > 0) {
            qsizetype relative = content.nodes.at(p).relativeIndex - 1;
            if (relative < 0 || relative >= p)
                relative = 0;
            parent = content.nodes.at(p).relation == NodeRecord::RelationChild ? relative : m_parent.at(relative);
        }
        m_parent[p] = parent;
        QList<qsizetype> &siblings = parent < 0 ? m_topLevel : m_children[parent];
        m_row[p] = siblings.size();
        siblings.append(p);
    }
}

qsizetype LibraryTree::lessonOf(qsizetype position) const
{
    while (m_parent.at(position) >= 0)
        position = m_parent.at(position);
    return position;
}

const QList<qsizetype> &LibraryTree::childrenOf(qsizetype parent) const
{
    return parent < 0 ? m_topLevel : m_children.at(parent);
}

qsizetype LibraryTree::previousSibling(qsizetype position) const
{
    const qsizetype row = m_row.at(position);
    return row > 0 ? childrenOf(m_parent.at(position)).at(row - 1) : -1;
}

qsizetype LibraryTree::nextSibling(qsizetype position) const
{
    const QList<qsizetype> &siblings = childrenOf(m_parent.at(position));
    const qsizetype row = m_row.at(position);
    return row + 1 < siblings.size() ? siblings.at(row + 1) : -1;
}

qsizetype LibraryTree::endOfSubtree(qsizetype position) const
{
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

#pragma once
// Small text libraries written as shapes: "A(a1,a2) B(b1) C" is three lessons, A with the marks
// a1 and a2 (captions are the names). Every record's savedTextLength holds a number tied to its
// caption and spareLong its negation, so tests can see that the arrays travel with their records.

#include "core/repeater/library_codec.h"
#include "core/repeater/library_tree.h"

#include <QHash>
#include <QRegularExpression>

namespace lirra::test {

inline qint32 captionTag(const QString &caption)
{
    qint32 tag = 7;
    for (QChar c : caption)
        tag = tag * 31 + c.unicode();
    return tag & 0x3fffffff;
}

inline void appendShapeRecord(LibraryContent &c, const QString &caption, qsizetype parent)
{
    NodeRecord r;
    r.setCaptionText(caption);
    r.setRichTextString(parent < 0 ? QStringLiteral("{\\rtf1 ") + caption + QLatin1Char('}') : QStringLiteral(" "));
    if (parent >= 0) {
        r.relation = NodeRecord::RelationChild;
        r.relativeIndex = qint16(parent + 1);
    }
    c.nodes << r;
    c.savedTextLength << captionTag(caption);
    c.spareLong << -captionTag(caption);
}

inline LibraryContent libraryOfShape(const QString &shape)
{
    LibraryContent c;
    static const QRegularExpression lessonRe(QStringLiteral("([^\\s(]+)(?:\\(([^)]*)\\))?"));
    auto it = lessonRe.globalMatch(shape);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype lesson = c.nodeCount();
        appendShapeRecord(c, m.captured(1), -1);
        if (!m.captured(2).isEmpty()) {
            for (const QString &mark : m.captured(2).split(QLatin1Char(',')))
                appendShapeRecord(c, mark, lesson);
        }
    }
    return c;
}

inline QString shapeBelow(const LibraryContent &c, const LibraryTree &tree, qsizetype parent)
{
    QStringList parts;
    for (qsizetype p : tree.childrenOf(parent)) {
        QString part = c.nodes.at(p).captionText();
        if (tree.hasChildren(p))
            part += QLatin1Char('(') + shapeBelow(c, tree, p) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(parent < 0 ? QLatin1Char(' ') : QLatin1Char(','));
}

// The shape as the tree shows it; "!" appended when the records are not in tree pre-order or an
// array entry does not belong to its record (records the program created hold zeros).
inline QString shapeOf(const LibraryContent &c)
{
    const LibraryTree tree(c);
    QString shape = shapeBelow(c, tree, -1);
    bool ok = c.savedTextLength.size() == c.nodeCount() && c.spareLong.size() == c.nodeCount();
    for (qsizetype p = 0; ok && p < c.nodeCount(); ++p) {
        const qint32 tag = captionTag(c.nodes.at(p).captionText());
        const bool created = c.savedTextLength.at(p) == 0 && c.spareLong.at(p) == 0;
        ok = (created || (c.savedTextLength.at(p) == tag && c.spareLong.at(p) == -tag))
             && (p == 0 || tree.parentOf(p) < p);
        // Pre-order: a node follows its previous sibling's whole subtree.
        const qsizetype previous = p < tree.size() ? tree.previousSibling(p) : -1;
        if (ok && previous >= 0)
            ok = tree.endOfSubtree(previous) == p;
    }
    return ok ? shape : shape + QLatin1Char('!');
}

} // namespace lirra::test

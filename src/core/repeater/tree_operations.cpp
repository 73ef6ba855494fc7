/*
 * Edits a library held as a flat list of records in tree order, in which each record names another
 * node by its 1-based node index (position + 1) in relativeIndex. The parallel lists nodes,
 * savedTextLength and spareLong are inserted into, removed from and rotated together, so they
 * always stay the same length. Each public edit first checks the passed LibraryTree against the
 * content, then works through the helpers here, which shift every relativeIndex that names a moved
 * record. The edits read the tree but do not rebuild it, so the caller needs a new LibraryTree
 * after each edit; replaceMarks builds its own between insertions.
 */
#include "core/repeater/tree_operations.h"

#include "core/common/time_caption.h"

#include <algorithm>

namespace lirra {

namespace {

// Only caption and rich text are set here; relation and relativeIndex keep NodeRecord's defaults
// until the caller sets them.
NodeRecord newRecord(const QString &caption, const QString &richText)
{
    NodeRecord record;
    record.setCaptionText(caption);
    record.setRichTextString(richText);
    return record;
}

// Inserting into all three lists at once keeps position p naming the same record in each; the new
// record's savedTextLength and spareLong start at 0.
void insertRecord(LibraryContent &content, qsizetype position, const NodeRecord &record)
{
    content.nodes.insert(position, record);
    content.savedTextLength.insert(position, 0);
    content.spareLong.insert(position, 0);
}

void removeRecord(LibraryContent &content, qsizetype position)
{
    content.nodes.removeAt(position);
    content.savedTextLength.removeAt(position);
    content.spareLong.removeAt(position);
}

template <typename List>
void rotateRange(List &list, qsizetype first, qsizetype middle, qsizetype last)
{
    std::rotate(list.begin() + first, list.begin() + middle, list.begin() + last);
}

// Puts [middle, last) before [first, middle) and fixes the references inside both blocks: a
// block's root keeps its relativeIndex (it names a node before the range), the others follow
// their block.
qsizetype exchangeBlocks(LibraryContent &content, qsizetype first, qsizetype middle, qsizetype last)
{
    rotateRange(content.nodes, first, middle, last);
    rotateRange(content.savedTextLength, first, middle, last);
    rotateRange(content.spareLong, first, middle, last);
    // Example: first 2, middle 4, last 7. Records 4–6 move to 2–4, and the non-roots at 3 and 4
    // lose 2. Records 2–3 move to 5–6, and the non-root at 6 gains 3. The call returns 5, where
    // the old first block now starts.
    const qsizetype movedUp = middle - first;  // length of the block that moved down
    const qsizetype movedDown = last - middle; // length of the block that moved up
    for (qsizetype p = first + 1; p < first + movedDown; ++p)
        content.nodes[p].relativeIndex = qint16(content.nodes[p].relativeIndex - movedUp);
    for (qsizetype p = first + movedDown + 1; p < last; ++p)
        content.nodes[p].relativeIndex = qint16(content.nodes[p].relativeIndex + movedDown);
    return first + movedDown;
}

// A tree of another size is refused, because its positions would not match the records.
bool validSelection(const LibraryContent &content, const LibraryTree &tree, qsizetype selected)
{
    return tree.size() == content.nodeCount() && tree.contains(selected);
}

qsizetype removeOne(LibraryContent &content, qsizetype selected)
{
    // This is decided before the removal, while nodeCount still counts the removed record.
    const bool wasLast = selected == content.nodeCount() - 1;
    removeRecord(content, selected);
    // index is the removed record's 1-based node index; every record after it has moved one place
    // toward the start.
    const qsizetype index = selected + 1;
    for (qsizetype p = selected; p < content.nodeCount(); ++p) {
        qint16 &relative = content.nodes[p].relativeIndex;
        // A reference to the removed node itself (== index) also drops by one, to the node before
        // it, so its children attach there. The >= 2 guard keeps a reference to node 1 at 1 when
        // the first record goes.
        if (relative >= index && relative >= 2)
            --relative;
    }
    // The record now first gets the sibling relation; every caller leaves at least one record, so
    // nodes[0] exists.
    content.nodes[0].relation = NodeRecord::RelationSibling;
    // Example with 5 records: removing position 4 returns 3, and removing position 2 returns 2,
    // the record that moved into its place.
    return wasLast ? selected - 1 : selected;
}

} // namespace

namespace {

// `record` as the last child of `parent`; returns its position.
qsizetype insertLastChild(LibraryContent &content, const LibraryTree &tree, qsizetype parent, NodeRecord record)
{
    // endOfSubtree gives the position just past the parent's last descendant, so the record lands
    // as its last child.
    const qsizetype at = tree.endOfSubtree(parent);
    record.relation = NodeRecord::RelationChild;
    // Example: a parent at 2 whose subtree ends at 5. The record goes to 5 naming node 3, and a
    // later record that named node 6 or higher now names one more.
    record.relativeIndex = qint16(parent + 1);
    // Records from `at` on move one place toward the end; references to them follow.
    for (qsizetype p = at; p < content.nodeCount(); ++p) {
        if (content.nodes[p].relativeIndex >= at + 1)
            ++content.nodes[p].relativeIndex;
    }
    insertRecord(content, at, record);
    return at;
}

} // namespace

std::optional<qsizetype> insertMark(LibraryContent &content, const LibraryTree &tree, qsizetype lesson,
                                    const QString &caption)
{
    // Marks go only under a top-level lesson, and a full library refuses one.
    if (!validSelection(content, tree, lesson) || !tree.isTopLevel(lesson) || content.nodeCount() >= MaxLibraryNodes)
        return std::nullopt;
    return insertLastChild(content, tree, lesson, newRecord(caption, QStringLiteral(" ")));
}

std::optional<qsizetype> replaceMarks(LibraryContent &content, const LibraryTree &tree, qsizetype lesson,
                                      const QStringList &captions)
{
    if (!validSelection(content, tree, lesson) || !tree.isTopLevel(lesson))
        return std::nullopt;
    // below counts the records under the lesson; for example, a lesson at 3 whose subtree ends at
    // 8 gives 4.
    const qsizetype below = std::max<qsizetype>(0, tree.endOfSubtree(lesson) - lesson - 1);
    // The limit is checked before anything is removed. Example: 10 records, 4 below and 2 captions
    // gives 8.
    if (content.nodeCount() - below + captions.size() > MaxLibraryNodes)
        return std::nullopt;
    // The records under the lesson lie right after it, so removing at lesson + 1 `below` times
    // takes exactly them.
    for (qsizetype i = 0; i < below; ++i)
        removeOne(content, lesson + 1);
    for (const QString &caption : captions)
        insertLastChild(content, LibraryTree(content), lesson, newRecord(caption, QStringLiteral(" ")));
    return lesson;
}

std::optional<qsizetype> deleteNode(LibraryContent &content, const LibraryTree &tree, qsizetype selected)
{
    // At least one record must remain.
    if (!validSelection(content, tree, selected) || content.nodeCount() <= 1)
        return std::nullopt;
    return removeOne(content, selected);
}

std::optional<qsizetype> deleteSubtree(LibraryContent &content, const LibraryTree &tree, qsizetype selected)
{
    if (!validSelection(content, tree, selected))
        return std::nullopt;
    // count is the subtree's record count, with the node itself as the minimum.
    const qsizetype count = std::max<qsizetype>(1, tree.endOfSubtree(selected) - selected);
    // A subtree spanning the whole library is refused, as removing it would leave no record.
    if (count >= content.nodeCount())
        return std::nullopt;
    qsizetype result = selected;
    // Each removal at `selected` takes the next record of the subtree, and the result comes from
    // the last removal. Example with 5 records and a 2-record subtree at 3: the first removal
    // returns 3; the second, with 3 now last, returns 2.
    for (qsizetype i = 0; i < count; ++i)
        result = removeOne(content, selected);
    return result;
}

std::optional<qsizetype> moveNodeUp(LibraryContent &content, const LibraryTree &tree, qsizetype selected)
{
    if (!validSelection(content, tree, selected))
        return std::nullopt;
    // The previous sibling's subtree is [previous, selected), so exchanging it with [selected,
    // end) moves the node up with its whole subtree.
    const qsizetype previous = tree.previousSibling(selected);
    const qsizetype end = tree.endOfSubtree(selected);
    if (previous < 0 || !(previous < selected && selected < end && end <= content.nodeCount()))
        return std::nullopt;
    exchangeBlocks(content, previous, selected, end);
    return previous;
}

std::optional<qsizetype> moveNodeDown(LibraryContent &content, const LibraryTree &tree, qsizetype selected)
{
    if (!validSelection(content, tree, selected))
        return std::nullopt;
    const qsizetype next = tree.nextSibling(selected);
    if (next < 0)
        return std::nullopt;
    // [selected, next) is the selected subtree and [next, end) is the next sibling's subtree.
    const qsizetype end = tree.endOfSubtree(next);
    if (!(selected < next && next < end && end <= content.nodeCount()))
        return std::nullopt;
    // exchangeBlocks returns where the old first block, the selected subtree, now starts.
    return exchangeBlocks(content, selected, next, end);
}

bool sortSiblingsByCaption(LibraryContent &content, const LibraryTree &tree, qsizetype selected)
{
    if (!validSelection(content, tree, selected))
        return false;
    const qsizetype parent = tree.parentOf(selected);
    const std::span<const qsizetype> siblings = tree.childrenOf(parent);
    const qsizetype first = siblings.front();
    const qsizetype last = siblings.back();
    // Refused when any record lies between the first and last sibling, that is, when a sibling
    // before the last has records under it.
    if (last - first + 1 != qsizetype(siblings.size()))
        return false;
    QList<qsizetype> order(siblings.begin(), siblings.end());
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return content.nodes.at(a).captionText() < content.nodes.at(b).captionText();
    });
    // The copy is read from because the loop overwrites content in place; each relativeIndex moves
    // with its record unchanged.
    const LibraryContent before = content;
    for (qsizetype i = 0; i < order.size(); ++i) {
        content.nodes[first + i] = before.nodes.at(order.at(i));
        content.savedTextLength[first + i] = before.savedTextLength.at(order.at(i));
        content.spareLong[first + i] = before.spareLong.at(order.at(i));
    }
    return true;
}

std::optional<QString> shiftedCaption(const QString &caption, int step, qint64 lengthMs)
{
    const std::optional<qint64> tenths = tenthsFromCaption(caption);
    if (!tenths)
        return std::nullopt;
    const qint64 t = *tenths + step;
    // Tenths × 100 gives milliseconds, so 123 + 1 = 124 tenths is refused when 12400 exceeds
    // lengthMs; a step down is checked only against 0.
    if (t < 0 || (step > 0 && t * 100 > lengthMs))
        return std::nullopt;
    return captionFromTenths(t);
}

bool siblingHasCaption(const LibraryContent &content, const LibraryTree &tree, qsizetype position,
                       const QString &caption)
{
    // The probe passes through setCaptionText so that both sides are compared in the stored
    // caption form.
    NodeRecord probe;
    probe.setCaptionText(caption);
    for (qsizetype sibling : tree.childrenOf(tree.parentOf(position))) {
        if (sibling != position && content.nodes.at(sibling).caption == probe.caption)
            return true;
    }
    return false;
}

std::optional<qsizetype> appendLesson(LibraryContent &content, const QString &mediaPath, const QString &lessonRtf,
                                      const QStringList &laterMarks)
{
    // The 2 counts the lesson and its 000:000 mark.
    if (content.nodeCount() + 2 + laterMarks.size() > MaxLibraryNodes)
        return std::nullopt;
    // The lesson is appended at the end, so no existing relativeIndex has to change.
    const qsizetype lesson = content.nodeCount();
    insertRecord(content, lesson, newRecord(mediaPath, lessonRtf));
    QStringList marks{QStringLiteral("000:000")};
    marks += laterMarks;
    for (const QString &caption : marks) {
        NodeRecord mark = newRecord(caption, QStringLiteral(" "));
        mark.relation = NodeRecord::RelationChild;
        // Each mark becomes a child of the lesson and names it by its node index, lesson + 1.
        mark.relativeIndex = qint16(lesson + 1);
        insertRecord(content, content.nodeCount(), mark);
    }
    return lesson;
}

} // namespace lirra

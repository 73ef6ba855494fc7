/*
 * Finds the smallest run of paragraphs that differs between two documents, and applies such a run
 * to a document. paragraphSpliceBetween trims the equal prefix and suffix. replaceParagraphs
 * overwrites, removes or inserts paragraphs at that place.
 */
#include "core/richtext/paragraph_splice.h"

#include <algorithm>

namespace lirra {

ParagraphSplice paragraphSpliceBetween(const RichDocument &from, const RichDocument &to)
{
    const QList<RichParagraph> &a = from.paragraphs;
    const QList<RichParagraph> &b = to.paragraphs;
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype prefix = 0;
    while (prefix < shorter && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix. Example: going from A B C to A C gives prefix 1
    // and suffix 1, so first 1, removed 1, inserted 0.
    while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    ParagraphSplice splice{prefix, a.size() - prefix - suffix, b.size() - prefix - suffix};
    if (splice.isEmpty())
        return {};
    // That example widens to first 0, removed 2, inserted 1. When first is already 0, it stays
    // there and the paragraph after is taken in.
    if (splice.removed == 0 || splice.inserted == 0) {
        // Take in an equal neighbour so that neither side is empty.
        if (splice.first > 0)
            --splice.first;
        ++splice.removed;
        ++splice.inserted;
    }
    return splice;
}

bool replaceParagraphs(RichDocument &document, qsizetype first, qsizetype removed,
                       const QList<RichParagraph> &replacement)
{
    QList<RichParagraph> &target = document.paragraphs;
    // Refused when the range lies outside the document or the result would hold no paragraph.
    if (first < 0 || removed < 0 || first > target.size() || removed > target.size() - first
        || target.size() - removed + replacement.size() < 1)
        return false;
    // Paragraphs in both ranges are overwritten in place; then the surplus is removed, or default
    // paragraphs are inserted and filled in.
    const qsizetype common = std::min(removed, replacement.size());
    for (qsizetype i = 0; i < common; ++i)
        target[first + i] = replacement[i];
    if (removed > common)
        target.remove(first + common, removed - common);
    else if (replacement.size() > common)
        target.insert(first + common, replacement.size() - common, RichParagraph());
    for (qsizetype i = common; i < replacement.size(); ++i)
        target[first + i] = replacement[i];
    return true;
}

} // namespace lirra

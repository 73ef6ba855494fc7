/*
 * Builds a mark node's side-file key from the captions of its lesson, of the node itself and of
 * the record after it.
 */
#include "core/repeater/library_sentence_key.h"

namespace lirra {

std::optional<SentenceKey> librarySentenceKey(const TextLibrary &library, qsizetype position)
{
    if (position < 0 || position >= library.nodeCount())
        return std::nullopt;
    const qsizetype parent = library.parentOf(position);
    if (parent < 0)
        return std::nullopt;
    SentenceKey key;
    key.lesson = library.node(parent).captionText();
    key.start = library.node(position).captionText();
    const qsizetype next = position + 1;
    // Only a following record under the same lesson ends the sentence; otherwise end keeps its
    // default.
    if (next < library.nodeCount() && library.parentOf(next) == parent)
        key.end = library.node(next).captionText();
    return key;
}

} // namespace lirra

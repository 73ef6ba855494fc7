#pragma once
// The difference between two rich texts as one run of whole paragraphs replaced by another, and
// the replacement itself. A text editor uses it to keep a copy of its text up to date paragraph by
// paragraph, and to turn its text into a stored one by rewriting only the paragraphs that differ.

#include "core/richtext/rich_document.h"

namespace lirra {

struct ParagraphSplice {
    qsizetype first = 0;    // index of the first paragraph replaced (the same in both texts)
    qsizetype removed = 0;  // paragraphs of the old text replaced, from first
    qsizetype inserted = 0; // paragraphs of the new text that take their place, from first

    bool isEmpty() const { return removed == 0 && inserted == 0; }
    friend bool operator==(const ParagraphSplice &, const ParagraphSplice &) = default;
};

// The shortest run that turns from into to: the paragraphs before it and after it are equal in
// both. Empty when the texts are equal. Otherwise both sides hold at least one paragraph (a
// paragraph next to the run is taken in when one side would be empty), so the change is always
// whole paragraphs replaced by whole paragraphs. Linear in the number of paragraphs; paragraphs
// that share their data compare in constant time.
ParagraphSplice paragraphSpliceBetween(const RichDocument &from, const RichDocument &to);

// Replaces `removed` paragraphs of document from first by replacement. False, changing nothing,
// when the range lies outside the text or the result would hold no paragraph. Paragraphs outside
// the range keep sharing their data with any copy of the document.
bool replaceParagraphs(RichDocument &document, qsizetype first, qsizetype removed,
                       const QList<RichParagraph> &replacement);

} // namespace lirra

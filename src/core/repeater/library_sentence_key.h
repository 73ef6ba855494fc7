#pragma once
// The key of a repeater sentence (a mark node) in the library's side files.

#include "core/practice/sentence_key.h"
#include "core/repeater/text_library.h"

#include <optional>

namespace lirra {

// The mark node at position (from 0): its lesson's caption, its own caption, the caption of the
// mark after it in the same lesson ("" for the last) and no text. None for a lesson node or a
// position outside the library.
std::optional<SentenceKey> librarySentenceKey(const TextLibrary &library, qsizetype position);

} // namespace lirra

#pragma once
// The repeater's hard marks: a mark node (a sentence) can be marked hard and unmarked. The marks
// live in the side file "<library>.hard" beside the text library (see HardSentenceStore), on the
// same review schedule as the learner's; the library's bytes never change because of them.

#include "core/common/message_sink.h"
#include "core/practice/hard_sentence_store.h"
#include "core/common/wall_clock.h"
#include "core/repeater/text_library.h"

namespace lirra {

class LibraryHardMarks {
public:
    LibraryHardMarks(MessageSink &messages, WallClock &clock);

    // Whether the node at position (from 0) can carry a mark: a mark node.
    static bool isMarkable(const TextLibrary &library, qsizetype position);
    // Each opens the library's side file first when another library was shown before.
    bool isMarked(const TextLibrary &library, qsizetype position);
    // Marks or unmarks the node; nothing for a lesson node. Returns whether it is marked now.
    bool toggle(const TextLibrary &library, qsizetype position);

    const HardSentenceStore &store() const { return m_store; }

private:
    void follow(const TextLibrary &library);

    WallClock &m_clock;
    HardSentenceStore m_store;
};

} // namespace lirra

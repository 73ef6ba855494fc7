/*
 * Answers and changes hard marks on a library's sentence nodes. Before each query the store is
 * pointed at the library's path, or at an empty path for an empty library. The position is then
 * turned into a sentence key with librarySentenceKey, and a position without a key counts as
 * unmarked.
 */
#include "core/repeater/library_hard_marks.h"

#include "core/repeater/library_sentence_key.h"

namespace lirra {

LibraryHardMarks::LibraryHardMarks(MessageSink &messages, WallClock &clock)
    : m_clock(clock), m_store(messages, QStringLiteral("Lirra复读机"))
{
}

bool LibraryHardMarks::isMarkable(const TextLibrary &library, qsizetype position)
{
    return librarySentenceKey(library, position).has_value();
}

void LibraryHardMarks::follow(const TextLibrary &library)
{
    // A library that could not be read is empty: it keeps no marks, and its side file is not read.
    m_store.open(library.isEmpty() ? QString() : library.currentPath());
}

bool LibraryHardMarks::isMarked(const TextLibrary &library, qsizetype position)
{
    follow(library);
    const std::optional<SentenceKey> key = librarySentenceKey(library, position);
    return key && m_store.isMarked(*key);
}

bool LibraryHardMarks::toggle(const TextLibrary &library, qsizetype position)
{
    follow(library);
    const std::optional<SentenceKey> key = librarySentenceKey(library, position);
    if (!key)
        return false;
    // The result is read back from the store instead of being taken from `marked`, so it reports
    // what the store actually holds.
    const bool marked = !m_store.isMarked(*key);
    m_store.setMarked(*key, marked, m_clock.now().date());
    return m_store.isMarked(*key);
}

} // namespace lirra

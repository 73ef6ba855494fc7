#pragma once
// The dictionary as point translation reads it: 26 text sections, one per initial letter "a" to
// "z". Each section is CR LF, then one line per entry (the headword, exactly three spaces, the
// translation) each ending with CR LF. The first line of a headword wins.

#include <QString>

#include <array>

namespace lirra {

using DictionarySections = std::array<QString, 26>;

// The maximum number of characters a lookup takes off the word's end, one after the other, when
// the whole word has no entry.
inline constexpr int MaxShortenings = 8;

// The entry line (headword, three spaces, translation, without its line break) for word: the
// section of the word's first letter is searched, ignoring case, for CR LF + word + three
// spaces; then for the word shortened at its end by 1, 2, … up to MaxShortenings characters,
// never to nothing. Empty when nothing matches or the word does not start with a to z.
// This is the plain search; DictionaryIndex answers the same, fast.
QString findEntry(const DictionarySections &sections, QStringView word);

} // namespace lirra

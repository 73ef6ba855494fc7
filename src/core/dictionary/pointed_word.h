#pragma once
// The English word under the mouse pointer in a lesson text, found as point translation finds it:
// the word runs from just after the last separator before the pointer to just before the next
// one, and only a word followed somewhere by a space counts.

#include <QString>

namespace lirra {

// The word around the 1-based character index c of text, whose line breaks are CR LF. Empty when
// there is none: c outside the text, the word starts at the very first character, no space
// follows it anywhere, or the pointer is on a separator between words.
// Separators: space , ． . ; " ? ! : - / \ [ ] and the pair CR LF. Brackets other than [ ] stay
// part of the word, so "(word,next) " gives "(word" for a pointer inside "word".
QString wordAt(QStringView text, int c);

// The dictionary section of a word: its lower-cased first letter's code minus 97 ("a" = 0), or
// -1 when the word does not start with a letter a to z.
int dictionarySectionOf(QStringView word);

} // namespace lirra

#pragma once
// How a sentence text (English, then its Chinese translation) is split and when it is listed.

#include <QString>
#include <QStringView>

namespace lirra {

// Everything before the first character that takes two bytes in code page 936; an ASCII double
// quote just before that character is dropped. The whole text when it has no such character.
QString englishPart(QStringView text);

// From the first two-byte character to the end; empty when there is none.
QString chinesePart(QStringView text);

// The text without leading and trailing spaces (U+0020 only; other white space stays).
QStringView trimmedSpaces(QStringView text);

// A sentence text is listed (and counted) only when its trimmed form is longer than this.
constexpr qsizetype ShortestUnlistedLength = 10;
bool isListedText(QStringView text);

// The start of a sentence in tenths from its label: the decimal digits after leading spaces, up
// to the first other character (0 when there is none). Cut at about 3 000 years, so that the
// millisecond arithmetic stays far inside 64 bits.
qint64 labelTenths(QStringView label);

} // namespace lirra

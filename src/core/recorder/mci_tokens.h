#pragma once
// Splitting command strings into words. Words are separated by spaces and tabs; a word in double
// quotes may hold spaces, and a doubled quote inside it stands for one quote character.

#include <QStringList>
#include <optional>

namespace lirra {

// The words of command; nullopt when a quoted word is not closed.
std::optional<QStringList> splitMciCommand(const QString &command);

// word in double quotes, quotes inside doubled: any file name survives splitMciCommand whole.
QString quoteMciWord(const QString &word);

} // namespace lirra

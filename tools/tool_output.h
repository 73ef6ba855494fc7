#pragma once
// What every lirra-tool command prints through: UTF-8 on stdout / stderr, flushed at once.

#include <QString>

namespace lirra::tool {

void printOut(const QString &text);
void printError(const QString &text);
// Writes bytes to stdout as they are (for output that is produced piece by piece).
void writeOut(const QByteArray &bytes);

} // namespace lirra::tool

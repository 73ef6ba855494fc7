/*
 * Writes UTF-8 text or raw bytes to stdout or stderr, flushing after every write so output from
 * both streams appears in the order the calls were made.
 */
#include "tool_output.h"

#include <QByteArray>

#include <cstdio>

namespace lirra::tool {

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void printOut(const QString &text)
{
    writeOut(text.toUtf8());
}

void printError(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace lirra::tool

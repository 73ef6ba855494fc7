/*
 * Reads the RTF into a document and returns that document's plain text.
 */
#include "core/richtext/rtf_plain_text.h"

#include "core/richtext/rtf_reader.h"

namespace lirra {

QString plainTextOfRtf(const QString &rtf)
{
    return readRtf(rtf).plainText();
}

} // namespace lirra

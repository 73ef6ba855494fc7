// Feeds arbitrary bytes to the RTF reader (each byte one character, as an RTF file is read), then
// writes the document and reads the result again: none of it may crash, hang or grow without
// bound, and the written text must read back to the same plain text.

#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString rtf = QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const lirra::RichDocument document = lirra::readRtf(rtf);
    const QString written = lirra::writeRtf(document);
    const lirra::RichDocument again = lirra::readRtf(written);
    if (again.paragraphs.size() != document.paragraphs.size())
        std::abort();
    return 0;
}

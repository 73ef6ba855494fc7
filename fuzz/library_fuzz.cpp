// Feeds arbitrary bytes to the text library reader; whatever it accepts must encode back to the
// same bytes it read (minus ignored trailing bytes).

#include "core/repeater/library_codec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lirra::LibraryContent content;
    QString error;
    if (lirra::decodeLibrary(bytes, &content, &error)) {
        const QByteArray encoded = lirra::encodeLibrary(content);
        if (!bytes.startsWith(encoded))
            std::abort();
    }
    return 0;
}

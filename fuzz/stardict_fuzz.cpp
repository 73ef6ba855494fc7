// Feeds arbitrary bytes to the StarDict dictionary reader: the input is cut into the .ifo, the
// .idx and the .dict at its first two "\n--\n" marks, and its first byte chooses which of the
// two are gzip. Nothing may crash, and a dictionary that reads must give non-empty headwords.

#include "media/stardict/stardict_book.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    const QByteArray mark("\n--\n");
    const qsizetype first = bytes.indexOf(mark);
    const qsizetype second = first < 0 ? -1 : bytes.indexOf(mark, first + mark.size());
    lirra::stardict::BookFiles files;
    if (second < 0) {
        files.ifo = bytes;
    } else {
        files.ifo = bytes.left(first);
        files.idx = bytes.mid(first + mark.size(), second - first - mark.size());
        files.dict = bytes.mid(second + mark.size());
    }
    files.idxIsGzip = (data[0] & 1) != 0;
    files.dictIsGzip = (data[0] & 2) != 0;
    QList<lirra::stardict::BookEntry> entries;
    QString error;
    if (lirra::stardict::readBook(files, &entries, &error)) {
        for (const auto &e : entries) {
            if (e.headword.isEmpty())
                std::abort();
        }
    } else if (!entries.isEmpty() || error.isEmpty()) {
        std::abort();
    }
    return 0;
}

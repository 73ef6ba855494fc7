// Feeds arbitrary bytes to the reader of the hard-sentence side file. A file it accepts must
// read back the same queue from what the queue writes.

#include "core/practice/hard_queue_file.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    lirra::HardQueue queue;
    QString error;
    if (!document.isObject() || !lirra::hardQueueFromJson(document.object(), &queue, &error))
        return 0;
    lirra::HardQueue again;
    if (!lirra::hardQueueFromJson(lirra::hardQueueToJson(queue), &again, &error) || again.entries() != queue.entries())
        std::abort();
    return 0;
}

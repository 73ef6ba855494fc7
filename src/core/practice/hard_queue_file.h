#pragma once
// The hard sentences of a course or a text library in their side file ("<name>.hard" beside it):
// a JSON object whose "sentences" array holds, in the order they were marked, one object per
// sentence: "lesson", "start", "end", "text" (its key), "step", "due", "marked", "heard" (ISO
// dates, "heard" null before the first review) and "mastered".

#include "core/practice/hard_queue.h"

#include <QJsonObject>

namespace lirra {

inline const QString HardFileSuffix = QStringLiteral(".hard");
inline const QString HardFileFormat = QStringLiteral("lirra-hard-sentences");

QJsonObject hardQueueToJson(const HardQueue &queue);
// Fills queue from a side file's object; false (with the reason) when an entry is malformed, and
// the queue is then empty.
bool hardQueueFromJson(const QJsonObject &object, HardQueue *queue, QString *error);

} // namespace lirra

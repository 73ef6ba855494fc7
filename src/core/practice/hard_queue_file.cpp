/*
 * Turns a HardQueue into the JSON object of its side file and back, writing entries in queue order
 * with dates as ISO strings. Reading fills the queue through HardQueue::insert and accepts the
 * list only whole: the first bad entry empties the queue and reports its 1-based number.
 */
#include "core/practice/hard_queue_file.h"

#include "core/practice/side_file.h"

#include <QJsonArray>

namespace lirra {

namespace {
const QString SentencesKey = QStringLiteral("sentences");

QJsonValue dateValue(QDate date)
{
    // An invalid date is written as JSON null, which readDate accepts back only where nullable is
    // set, so "heard" is the only date that can round-trip a null.
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

bool readDate(const QJsonValue &value, bool nullable, QDate *date)
{
    if (nullable && value.isNull()) {
        *date = QDate();
        return true;
    }
    if (!value.isString())
        return false;
    *date = QDate::fromString(value.toString(), Qt::ISODate);
    return date->isValid();
}
} // namespace

QJsonObject hardQueueToJson(const HardQueue &queue)
{
    QJsonArray sentences;
    for (const HardEntry &e : queue.entries()) {
        QJsonObject entry = sentenceKeyToJson(e.key);
        entry.insert(QStringLiteral("step"), e.step);
        entry.insert(QStringLiteral("due"), dateValue(e.due));
        entry.insert(QStringLiteral("marked"), dateValue(e.marked));
        entry.insert(QStringLiteral("heard"), dateValue(e.lastHeard));
        entry.insert(QStringLiteral("mastered"), e.mastered);
        sentences.append(entry);
    }
    return QJsonObject{{SentencesKey, sentences}};
}

bool hardQueueFromJson(const QJsonObject &object, HardQueue *queue, QString *error)
{
    queue->clear();
    const QJsonValue list = object.value(SentencesKey);
    if (!list.isArray()) {
        *error = QStringLiteral("no sentence list");
        return false;
    }
    const QJsonArray sentences = list.toArray();
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QJsonObject o = sentences.at(i).toObject();
        HardEntry e;
        const QJsonValue step = o.value(QStringLiteral("step"));
        const QJsonValue mastered = o.value(QStringLiteral("mastered"));
        // step must be a JSON number holding a whole int in 0…reviewSteps() − 1: 2.5 differs from
        // its toInt(-1) and is refused, and -1 fails the range check. An array element that is not
        // an object becomes an empty object and fails the key check.
        const bool ok = sentenceKeyFromJson(o, &e.key) && step.isDouble() && step.toDouble() == double(step.toInt(-1)) && step.toInt() >= 0
                        && step.toInt() < HardQueue::reviewSteps() && mastered.isBool()
                        && readDate(o.value(QStringLiteral("due")), false, &e.due)
                        && readDate(o.value(QStringLiteral("marked")), false, &e.marked)
                        && readDate(o.value(QStringLiteral("heard")), true, &e.lastHeard);
        if (!ok) {
            queue->clear();
            *error = QStringLiteral("sentence %1 is malformed").arg(i + 1);
            return false;
        }
        e.step = step.toInt();
        e.mastered = mastered.toBool();
        // A second entry with an already inserted key is dropped here without counting as
        // malformed.
        queue->insert(e);
    }
    return true;
}

} // namespace lirra

#include "core/practice/hard_queue_file.h"

#include <QJsonArray>

namespace lirra {

namespace {
const QString SentencesKey = QStringLiteral("sentences");

QJsonValue dateValue(QDate date)
{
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

bool readText(const QJsonObject &o, const QString &name, QString *text)
{
    const QJsonValue value = o.value(name);
    if (!value.isString())
        return false;
    *text = value.toString();
    return true;
}
} // namespace

QJsonObject hardQueueToJson(const HardQueue &queue)
{
    QJsonArray sentences;
    for (const HardEntry &e : queue.entries()) {
        sentences.append(QJsonObject{{QStringLiteral("lesson"), e.key.lesson},
                                     {QStringLiteral("start"), e.key.start},
                                     {QStringLiteral("end"), e.key.end},
                                     {QStringLiteral("text"), e.key.text},
                                     {QStringLiteral("step"), e.step},
                                     {QStringLiteral("due"), dateValue(e.due)},
                                     {QStringLiteral("marked"), dateValue(e.marked)},
                                     {QStringLiteral("heard"), dateValue(e.lastHeard)},
                                     {QStringLiteral("mastered"), e.mastered}});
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
        const bool ok = readText(o, QStringLiteral("lesson"), &e.key.lesson) && readText(o, QStringLiteral("start"), &e.key.start)
                        && readText(o, QStringLiteral("end"), &e.key.end) && readText(o, QStringLiteral("text"), &e.key.text)
                        && step.isDouble() && step.toDouble() == double(step.toInt(-1)) && step.toInt() >= 0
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
        queue->insert(e);
    }
    return true;
}

} // namespace lirra

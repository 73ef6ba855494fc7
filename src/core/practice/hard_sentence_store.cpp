/*
 * Couples a HardQueue with a SideFileKeeper. Opening hands the keeper lambdas that empty and
 * refill the queue, and each mutating call changes the queue in memory, then writes the whole
 * queue back only if it changed.
 */
#include "core/practice/hard_sentence_store.h"

#include "core/practice/hard_queue_file.h"

namespace lirra {

HardSentenceStore::HardSentenceStore(MessageSink &messages, QString title)
    : m_keeper(messages, std::move(title), {HardFileSuffix, HardFileFormat, QStringLiteral("难句记录")})
{
}

void HardSentenceStore::open(const QString &dataFilePath)
{
    m_keeper.open(
        dataFilePath, [this] { m_queue.clear(); },
        [this](const QJsonObject &object, QString *error) { return hardQueueFromJson(object, &m_queue, error); });
}

bool HardSentenceStore::setMarked(const SentenceKey &key, bool marked, QDate today)
{
    // With no data file open, nothing is marked or saved, and false tells the caller nothing
    // changed.
    if (!m_keeper.isOpen())
        return false;
    const bool changed = marked ? m_queue.mark(key, today) : m_queue.unmark(key);
    if (changed)
        m_keeper.save(hardQueueToJson(m_queue));
    return changed;
}

bool HardSentenceStore::heard(const SentenceKey &key, QDate today, bool failed)
{
    if (!m_keeper.isOpen())
        return false;
    const bool changed = m_queue.heard(key, today, failed);
    if (changed)
        m_keeper.save(hardQueueToJson(m_queue));
    return changed;
}

} // namespace lirra

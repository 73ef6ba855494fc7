#include "core/practice/hard_sentence_store.h"

#include "core/practice/hard_queue_file.h"

namespace lirra {

HardSentenceStore::HardSentenceStore(MessageSink &messages, QString title)
    : m_messages(messages), m_title(std::move(title))
{
}

HardSentenceStore::~HardSentenceStore() = default;

QString HardSentenceStore::sideFilePath() const { return m_file ? m_file->path() : QString(); }

void HardSentenceStore::open(const QString &dataFilePath)
{
    if (m_file && dataFilePath == m_dataFilePath)
        return;
    m_dataFilePath = dataFilePath;
    m_queue.clear();
    m_file.reset();
    m_saveFailureTold = false;
    if (dataFilePath.isEmpty())
        return;
    m_file = std::make_unique<SideFile>(lirra::sideFilePath(dataFilePath, HardFileSuffix), HardFileFormat,
                                        QStringLiteral("难句记录"));
    const QString problem = m_file->load(
        [this](const QJsonObject &object, QString *error) { return hardQueueFromJson(object, &m_queue, error); });
    if (!problem.isEmpty())
        m_messages.showMessage(problem, m_title, MessageIcon::Warning);
}

bool HardSentenceStore::setMarked(const SentenceKey &key, bool marked, QDate today)
{
    if (!m_file)
        return false;
    const bool changed = marked ? m_queue.mark(key, today) : m_queue.unmark(key);
    if (changed)
        save();
    return changed;
}

bool HardSentenceStore::heard(const SentenceKey &key, QDate today, bool failed)
{
    if (!m_file)
        return false;
    const bool changed = m_queue.heard(key, today, failed);
    if (changed)
        save();
    return changed;
}

void HardSentenceStore::save()
{
    // A file kept from being overwritten was told about when it was opened.
    if (!m_file->isWritable())
        return;
    const QString problem = m_file->save(hardQueueToJson(m_queue));
    // A failing save is told once, not at every mark, until a save succeeds again.
    if (!problem.isEmpty() && !m_saveFailureTold)
        m_messages.showMessage(problem, m_title, MessageIcon::Warning);
    m_saveFailureTold = !problem.isEmpty();
}

} // namespace lirra

/*
 * Owns the SideFile of the current data file, replaces it when another data file is opened, and
 * routes load and save problems to the message sink.
 */
#include "core/practice/side_file_keeper.h"

namespace lirra {

SideFileKeeper::SideFileKeeper(MessageSink &messages, QString title, Kind kind)
    : m_messages(messages), m_title(std::move(title)), m_kind(std::move(kind))
{
}

SideFileKeeper::~SideFileKeeper() = default;

bool SideFileKeeper::open(const QString &dataFilePath, const std::function<void()> &clear, const Parse &parse)
{
    // Only an open file with the same path is kept as it is; with nothing open, even a repeated
    // empty path goes on, empties the store and returns true.
    if (m_file && dataFilePath == m_dataFilePath)
        return false;
    m_dataFilePath = dataFilePath;
    clear();
    m_file.reset();
    m_saveFailureTold = false;
    if (dataFilePath.isEmpty())
        return true;
    m_file = std::make_unique<SideFile>(lirra::sideFilePath(dataFilePath, m_kind.suffix), m_kind.format, m_kind.what);
    const QString problem = m_file->load(parse);
    if (!problem.isEmpty())
        m_messages.showMessage(problem, m_title, MessageIcon::Warning);
    return true;
}

void SideFileKeeper::save(const QJsonObject &content)
{
    // A file kept from being overwritten was told about when it was opened.
    if (!m_file || !m_file->isWritable())
        return;
    const QString problem = m_file->save(content);
    if (!problem.isEmpty() && !m_saveFailureTold)
        m_messages.showMessage(problem, m_title, MessageIcon::Warning);
    // The flag follows the latest save, so after one success the next failure is shown again.
    m_saveFailureTold = !problem.isEmpty();
}

} // namespace lirra

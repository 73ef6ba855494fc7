#include "core/practice/voice_score_store.h"

namespace lirra {

VoiceScoreStore::VoiceScoreStore(MessageSink &messages, QString title)
    : m_messages(messages), m_title(std::move(title))
{
}

VoiceScoreStore::~VoiceScoreStore() = default;

void VoiceScoreStore::open(const QString &dataFilePath)
{
    if (m_file && dataFilePath == m_dataFilePath)
        return;
    m_dataFilePath = dataFilePath;
    m_scores.clear();
    m_file.reset();
    m_saveFailureTold = false;
    if (dataFilePath.isEmpty())
        return;
    m_file = std::make_unique<SideFile>(sideFilePath(dataFilePath, ScoresFileSuffix), ScoresFileFormat,
                                        QStringLiteral("跟读成绩"));
    const QString problem = m_file->load(
        [this](const QJsonObject &object, QString *error) { return voiceScoresFromJson(object, &m_scores, error); });
    if (!problem.isEmpty())
        m_messages.showMessage(problem, m_title, MessageIcon::Warning);
}

VoiceScore VoiceScoreStore::record(const SentenceKey &key, int similarity, QDate today)
{
    if (!m_file)
        return {};
    const VoiceScore score = m_scores.record(key, similarity, today);
    // A file kept from being overwritten was told about when it was opened.
    if (m_file->isWritable()) {
        const QString problem = m_file->save(voiceScoresToJson(m_scores));
        // A failing save is told once, not at every take, until a save succeeds again.
        if (!problem.isEmpty() && !m_saveFailureTold)
            m_messages.showMessage(problem, m_title, MessageIcon::Warning);
        m_saveFailureTold = !problem.isEmpty();
    }
    return score;
}

} // namespace lirra

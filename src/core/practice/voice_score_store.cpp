/*
 * Wraps VoiceScores in a SideFileKeeper. open() hands the keeper a clearing step and a JSON reader
 * that fill m_scores, and each record() serialises the whole table and saves it at once.
 */
#include "core/practice/voice_score_store.h"

namespace lirra {

VoiceScoreStore::VoiceScoreStore(MessageSink &messages, QString title)
    : m_keeper(messages, std::move(title), {ScoresFileSuffix, ScoresFileFormat, QStringLiteral("跟读成绩")})
{
}

void VoiceScoreStore::open(const QString &dataFilePath)
{
    m_keeper.open(
        dataFilePath, [this] { m_scores.clear(); },
        [this](const QJsonObject &object, QString *error) { return voiceScoresFromJson(object, &m_scores, error); });
}

VoiceScore VoiceScoreStore::record(const SentenceKey &key, int similarity, QDate today)
{
    if (!m_keeper.isOpen())
        return {};
    const VoiceScore score = m_scores.record(key, similarity, today);
    m_keeper.save(voiceScoresToJson(m_scores));
    return score;
}

} // namespace lirra

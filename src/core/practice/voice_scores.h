#pragma once
// What the learner's own-voice takes of each sentence reached: the best similarity (0–100) and
// the day of it, how many takes were compared, and the last one. Kept in the course's side file
// ("<name>.scores" beside it): a JSON object whose "sentences" array holds one object per sentence
// with its key ("lesson", "start", "end", "text"), "best", "bestOn" (an ISO date), "takes" and
// "last".
//
// A sentence whose takes stay weak is proposed as hard: after TakesBeforeProposal takes its best
// is still below ProposalBelow.

#include "core/practice/sentence_key.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>

namespace lirra {

inline const QString ScoresFileSuffix = QStringLiteral(".scores");
inline const QString ScoresFileFormat = QStringLiteral("lirra-voice-scores");

struct VoiceScore {
    SentenceKey key;
    int best = 0;
    QDate bestOn;
    int takes = 0;
    int last = 0;

    friend bool operator==(const VoiceScore &, const VoiceScore &) = default;
};

class VoiceScores {
public:
    static constexpr int ProposalBelow = 60;
    static constexpr int TakesBeforeProposal = 3;

    const QList<VoiceScore> &entries() const { return m_entries; } // in the order first taken
    const VoiceScore *find(const SentenceKey &key) const;

    // One more take of the sentence scored `similarity` (clamped to 0–100) on `today`.
    const VoiceScore &record(const SentenceKey &key, int similarity, QDate today);
    static bool proposesHard(const VoiceScore &score);

    // Adds an entry as read from a file; a second entry for the same sentence is dropped.
    bool insert(const VoiceScore &score);
    void clear();

private:
    QList<VoiceScore> m_entries;
    QHash<SentenceKey, qsizetype> m_index;
};

QJsonObject voiceScoresToJson(const VoiceScores &scores);
// Fills scores from a side file's object; false (with the reason) when an entry is malformed, and
// the scores are then empty.
bool voiceScoresFromJson(const QJsonObject &object, VoiceScores *scores, QString *error);

} // namespace lirra

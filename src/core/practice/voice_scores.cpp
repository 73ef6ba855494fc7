/*
 * Keeps one score per sentence in a list ordered by first take, with a hash from sentence key to
 * list position, and converts the list to and from the side file's JSON. record() and insert()
 * append to the list and the hash together, and only clear() removes entries, so stored positions
 * stay valid. Reading is all-or-nothing: the first malformed entry empties the table.
 */
#include "core/practice/voice_scores.h"

#include "core/practice/side_file.h"

#include <QJsonArray>

#include <algorithm>

namespace lirra {

namespace {

const QString SentencesKey = QStringLiteral("sentences");

bool readText(const QJsonObject &o, const QString &name, QString *text)
{
    const QJsonValue value = o.value(name);
    if (!value.isString())
        return false;
    *text = value.toString();
    return true;
}

bool readScore(const QJsonObject &o, const QString &name, int lowest, int highest, int *number)
{
    const QJsonValue value = o.value(name);
    // A fraction or a number beyond int makes toInt return lowest − 1, which differs from the
    // stored double, so 3.5 fails here. An exact lowest − 1 passes this test but then fails the
    // range check below.
    if (!value.isDouble() || value.toDouble() != double(value.toInt(lowest - 1)))
        return false;
    *number = value.toInt();
    return *number >= lowest && *number <= highest;
}

} // namespace

const VoiceScore *VoiceScores::find(const SentenceKey &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_entries[*it];
}

const VoiceScore &VoiceScores::record(const SentenceKey &key, int similarity, QDate today)
{
    similarity = std::clamp(similarity, 0, 100);
    auto it = m_index.constFind(key);
    if (it == m_index.cend()) {
        it = m_index.insert(key, m_entries.size());
        // A new entry starts with takes 0, so the shared step below counts this take as the first.
        m_entries << VoiceScore{key, similarity, today, 0, similarity};
    }
    VoiceScore &score = m_entries[*it];
    ++score.takes;
    score.last = similarity;
    // takes == 1 sets bestOn on the first take, whose similarity already equals best and would
    // fail the > test. A later tie keeps the earlier day: 70 then 70 keeps the first date.
    if (similarity > score.best || score.takes == 1) {
        score.best = similarity;
        score.bestOn = today;
    }
    return score;
}

bool VoiceScores::proposesHard(const VoiceScore &score)
{
    // Three takes with a best of 59 propose the sentence; a best of 60, or only two takes, do not.
    return score.takes >= TakesBeforeProposal && score.best < ProposalBelow;
}

bool VoiceScores::insert(const VoiceScore &score)
{
    // The duplicate check comes before both writes, so the list and the hash always grow together.
    if (m_index.contains(score.key))
        return false;
    m_index.insert(score.key, m_entries.size());
    m_entries << score;
    return true;
}

void VoiceScores::clear()
{
    m_entries.clear();
    m_index.clear();
}

QJsonObject voiceScoresToJson(const VoiceScores &scores)
{
    QJsonArray sentences;
    for (const VoiceScore &s : scores.entries()) {
        QJsonObject entry = sentenceKeyToJson(s.key);
        entry.insert(QStringLiteral("best"), s.best);
        entry.insert(QStringLiteral("bestOn"), s.bestOn.toString(Qt::ISODate));
        entry.insert(QStringLiteral("takes"), s.takes);
        entry.insert(QStringLiteral("last"), s.last);
        sentences.append(entry);
    }
    return QJsonObject{{SentencesKey, sentences}};
}

bool voiceScoresFromJson(const QJsonObject &object, VoiceScores *scores, QString *error)
{
    scores->clear();
    const QJsonValue list = object.value(SentencesKey);
    if (!list.isArray()) {
        *error = QStringLiteral("no sentence list");
        return false;
    }
    const QJsonArray sentences = list.toArray();
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QJsonObject o = sentences.at(i).toObject();
        VoiceScore s;
        QString bestOn;
        // && stops at the first failed read, so later fields may stay unset; the entry is rejected
        // anyway.
        const bool ok = sentenceKeyFromJson(o, &s.key) && readScore(o, QStringLiteral("best"), 0, 100, &s.best)
                        && readScore(o, QStringLiteral("last"), 0, 100, &s.last)
                        && readScore(o, QStringLiteral("takes"), 1, 1'000'000'000, &s.takes)
                        && readText(o, QStringLiteral("bestOn"), &bestOn);
        // This also runs when ok is false. An empty or badly formed date string gives an invalid
        // QDate, which rejects the entry too.
        s.bestOn = QDate::fromString(bestOn, Qt::ISODate);
        if (!ok || !s.bestOn.isValid()) {
            scores->clear();
            *error = QStringLiteral("sentence %1 is malformed").arg(i + 1);
            return false;
        }
        // insert() drops a second entry for the same key without an error, so a file that repeats
        // a sentence still reads, keeping the first entry.
        scores->insert(s);
    }
    return true;
}

} // namespace lirra

#pragma once
// The learner's hard sentences: the "难句" mark of the selected sentence, and the "难句复习" review
// that plays the hard sentences due today, across every lesson of the course, through the
// session's sentence loop (its plays per sentence, Chinese speech and pauses), lesson after
// lesson in course order. A sentence whose round ends in the review counts as heard and moves one
// step on; "又错了" starts the selected one again. What is kept lives in the course's side file
// "<course>.hard" (see HardSentenceStore); the course file is never written because of it.

#include "core/learner/learner_session.h"
#include "core/learner/review_host.h"
#include "core/practice/hard_sentence_store.h"
#include "core/common/wall_clock.h"

#include <QObject>
#include <QSet>

#include <optional>

namespace lirra {

// A hard sentence of the course as the review panel lists it.
struct ListedHardSentence {
    QString lesson;  // the lesson's name
    QString english;
    QString chinese;
    QString next;    // "今天", the next review's date "2026-12-18", or "已掌握"
    bool due = false;
    friend bool operator==(const ListedHardSentence &, const ListedHardSentence &) = default;
};

class LearnerHardSentences : public QObject, private ReviewHost {
    Q_OBJECT
public:
    static inline const QString Mastered = QStringLiteral("已掌握");
    static inline const QString Today = QStringLiteral("今天");

    LearnerHardSentences(LearnerSession &session, WallClock &clock, MessageSink &messages, QObject *parent = nullptr);
    ~LearnerHardSentences() override;

    // The course in use was loaded: its side file is read.
    void courseLoaded();
    const HardSentenceStore &store() const { return m_store; }

    // The selected sentence of the open lesson, none without one.
    std::optional<SentenceKey> selectedKey() const;
    bool isSelectedMarked() const;
    void toggleSelected(); // "难句"

    // "难句复习": the review panel, playing today's due sentences; with none due it only lists.
    void startReview();
    bool reviewing() const { return m_session.reviewing(); }
    // "又错了": the selected sentence of the review starts its steps again. Outside the review
    // nothing happens.
    void failSelected();

    // Every hard sentence of the course that is still in it, in the order they were marked.
    QList<ListedHardSentence> listed() const;
    // The review's line: how many are due and heard, or that none is due.
    const QString &status() const { return m_status; }

signals:
    void changed(); // marks, the list or the status

private:
    struct Group {
        int lessonRow = -1;
        QList<SentenceRow> rows;
        QList<SentenceKey> keys;
    };

    // ReviewHost
    void reviewPlayStarted(int row) override;
    void reviewRoundEnded(int nextRow) override;
    QString reviewCaption() const override;
    void reviewEnded() override;

    QDate today() const { return m_clock.now().date(); }
    QList<Group> dueGroups() const;
    std::optional<SentenceKey> reviewKey(int row) const;
    void finishReview();
    void updateStatus();

    LearnerSession &m_session;
    WallClock &m_clock;
    HardSentenceStore m_store;
    QList<Group> m_groups;
    int m_group = -1;
    int m_playingRow = -1;
    int m_dueCount = 0;
    QSet<SentenceKey> m_heard; // heard or failed in this review
    QString m_status;
};

} // namespace lirra

/*
 * Keeps a course's hard-sentence marks and runs their review. The marks and the queue live in the
 * HardSentenceStore, which courseLoaded opens and which is keyed through courseSentenceKey.
 * startReview groups today's due sentences by lesson, registers this object with the session as
 * review host and opens the first group. As each sentence plays, the session calls
 * reviewPlayStarted and reviewRoundEnded, which record hearings and move on group by group until
 * finishReview empties the loop. reviewEnded clears the review state, and every change refreshes
 * the status line and emits changed.
 */
#include "core/learner/learner_hard_sentences.h"

#include "core/learner/course_sentence_key.h"
#include "core/learner/sentence_list.h"


namespace lirra {

LearnerHardSentences::LearnerHardSentences(LearnerSession &session, WallClock &clock, MessageSink &messages,
                                           QObject *parent)
    : QObject(parent), m_session(session), m_clock(clock), m_store(messages, LearnerSession::MessageTitle)
{
}

LearnerHardSentences::~LearnerHardSentences()
{
    // A review still running is ended here, since this object is the session's review host.
    if (m_session.reviewing())
        m_session.endReview();
}

void LearnerHardSentences::courseLoaded()
{
    m_store.open(m_session.course().path());
    emit changed();
}

std::optional<SentenceKey> LearnerHardSentences::selectedKey() const
{
    const int lesson = m_session.selectedLessonRow();
    const int row = m_session.selectedSentenceRow();
    // Both selected rows must fall within the session's current lists; otherwise there is no key.
    if (lesson < 0 || lesson >= m_session.lessonRows().size() || row < 0 || row >= m_session.sentenceRows().size())
        return std::nullopt;
    return courseSentenceKey(m_session.course().records(), m_session.lessonRows()[lesson].index - 1,
                             m_session.sentenceRows()[row].index - 1);
}

bool LearnerHardSentences::isSelectedMarked() const
{
    const std::optional<SentenceKey> key = selectedKey();
    return key && m_store.isMarked(*key);
}

void LearnerHardSentences::toggleSelected()
{
    const std::optional<SentenceKey> key = selectedKey();
    if (!key)
        return;
    // Flips the stored mark and dates the change today.
    m_store.setMarked(*key, !m_store.isMarked(*key), today());
    updateStatus();
    emit changed();
}

QList<LearnerHardSentences::Group> LearnerHardSentences::dueGroups() const
{
    const HardQueue &queue = m_store.queue();
    QList<Group> groups;
    // An empty queue skips walking the course.
    if (queue.size() == 0)
        return groups;
    const QDate day = today();
    forEachCourseSentence(m_session.course().records(), m_session.lessonRows(),
                          [&](int lesson, const SentenceRow &row, const SentenceKey &key) {
                              const HardEntry *entry = queue.find(key);
                              if (!entry || !HardQueue::isDue(*entry, day))
                                  return;
                              // Sentences arrive lesson by lesson, so each lesson with due
                              // sentences opens exactly one group.
                              if (groups.isEmpty() || groups.back().lessonRow != lesson)
                                  groups.append(Group{lesson, {}, {}});
                              Group &group = groups.back();
                              SentenceRow listed = row;
                              // Rows are renumbered from 1 within the group: a lesson's due
                              // sentences 4 and 9 are listed as 1 and 2.
                              listed.number = group.rows.size() + 1;
                              group.rows.append(listed);
                              group.keys.append(key);
                          });
    return groups;
}

void LearnerHardSentences::startReview()
{
    m_groups = dueGroups();
    // The total is fixed when the review starts. Later hearings do not lower it, and both status
    // and caption count against it.
    m_dueCount = 0;
    for (const Group &group : m_groups)
        m_dueCount += int(group.rows.size());
    m_heard.clear();
    m_playingRow = -1;
    m_session.beginReview(this);
    if (m_groups.isEmpty()) {
        m_group = -1;
        // With nothing due the loop gets no rows and the panel only lists.
        m_session.loop().replaceRows({}, 0);
    } else {
        m_group = 0;
        m_session.openReviewLesson(m_groups[0].lessonRow, m_groups[0].rows, true);
    }
    updateStatus();
    emit changed();
}

std::optional<SentenceKey> LearnerHardSentences::reviewKey(int row) const
{
    if (m_group < 0 || m_group >= m_groups.size() || row < 0 || row >= m_groups[m_group].keys.size())
        return std::nullopt;
    return m_groups[m_group].keys[row];
}

void LearnerHardSentences::failSelected()
{
    if (!m_session.reviewing())
        return;
    const std::optional<SentenceKey> key = reviewKey(m_session.selectedSentenceRow());
    if (!key)
        return;
    m_store.heard(*key, today(), true);
    m_heard.insert(*key);
    updateStatus();
    emit changed();
}

void LearnerHardSentences::reviewPlayStarted(int row)
{
    m_playingRow = row;
}

void LearnerHardSentences::reviewRoundEnded(int nextRow)
{
    Q_UNUSED(nextRow);
    // The round is matched to the row that started playing, not to nextRow.
    const std::optional<SentenceKey> key = reviewKey(m_playingRow);
    if (!key)
        return;
    // A sentence failed earlier today is not due any more: this hearing changes nothing.
    m_store.heard(*key, today(), false);
    m_heard.insert(*key);
    const Group &group = m_groups[m_group];
    bool allHeard = true;
    for (const SentenceKey &k : group.keys)
        allHeard = allHeard && m_heard.contains(k);
    // In sequential order the lesson is done after its last row (rows skipped with "下句" stay
    // due); in random order once every row was heard.
    const bool lastRow = m_playingRow == group.rows.size() - 1;
    // Take rows 0–2 in sequential order: after row 2 the group ends even if row 1 was skipped. In
    // random order it ends only once all three keys are in m_heard.
    if (allHeard || (lastRow && !m_session.options().randomOrder)) {
        m_playingRow = -1;
        ++m_group;
        if (m_group < m_groups.size())
            m_session.openReviewLesson(m_groups[m_group].lessonRow, m_groups[m_group].rows, false);
        else
            finishReview();
    }
    updateStatus();
    emit changed();
}

void LearnerHardSentences::finishReview()
{
    m_groups.clear();
    m_group = -1;
    // No rows: the loop finishes the last sentence's speech and pause, then rests.
    m_session.loop().replaceRows({}, 0);
}

QString LearnerHardSentences::reviewCaption() const
{
    int position = m_dueCount;
    if (m_group >= 0 && m_group < m_groups.size()) {
        // The position adds the rows of earlier groups. With groups of 3 and 4, row 1 of the
        // second group gives 2 + 3 = 5, shown as 5 of 7. Without a current group the due count is
        // shown, so the end reads 7/7.
        position = m_session.selectedSentenceRow() + 1;
        for (int g = 0; g < m_group; ++g)
            position += int(m_groups[g].rows.size());
    }
    return QStringLiteral("难句复习：第 %1/%2 句").arg(position).arg(m_dueCount);
}

void LearnerHardSentences::reviewEnded()
{
    m_groups.clear();
    m_group = -1;
    m_playingRow = -1;
    m_heard.clear();
    updateStatus();
    emit changed();
}

void LearnerHardSentences::updateStatus()
{
    // Outside a review the line is empty. The heard count is of distinct keys and includes failed
    // ones.
    if (!m_session.reviewing())
        m_status.clear();
    else if (m_dueCount == 0)
        m_status = QStringLiteral("今天没有要复习的难句。");
    else if (m_group >= 0 && m_group < m_groups.size())
        m_status = QStringLiteral("今天要复习 %1 句，已复习 %2 句。").arg(m_dueCount).arg(m_heard.size());
    else
        m_status = QStringLiteral("今天的 %1 句难句复习完了。").arg(m_dueCount);
}

QList<ListedHardSentence> LearnerHardSentences::listed() const
{
    const HardQueue &queue = m_store.queue();
    QList<ListedHardSentence> list;
    if (queue.size() == 0)
        return list;
    const QList<LessonRow> &lessons = m_session.lessonRows();
    // One table of the course's listed sentences serves every queue entry, instead of walking the
    // course once per entry.
    const QHash<SentenceKey, CourseSentencePlace> sentences = courseSentencesByKey(m_session.course().records(), lessons);
    const QDate day = today();
    for (const HardEntry &entry : queue.entries()) {
        const auto it = sentences.constFind(entry.key);
        if (it == sentences.cend())
            continue; // changed or deleted since it was marked
        ListedHardSentence item;
        item.lesson = lessons[it->lessonRow].name;
        item.english = it->row.english;
        item.chinese = it->row.chinese;
        item.due = HardQueue::isDue(entry, day);
        // Mastered takes precedence over due; otherwise the next review day is shown as an ISO
        // yyyy-MM-dd date.
        item.next = entry.mastered ? Mastered : item.due ? Today : HardQueue::nextReviewDay(entry).toString(Qt::ISODate);
        list.append(item);
    }
    return list;
}

} // namespace lirra

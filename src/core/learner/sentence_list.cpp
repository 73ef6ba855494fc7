/*
 * Walks one lesson's records in order and sorts each listed sentence into the active or the
 * deleted list. Each row carries its place in its own list, its record number, the learned count
 * and the body text split into English and Chinese parts.
 */
#include "core/learner/sentence_list.h"

#include "core/learner/sentence_text.h"

namespace lirra {

LessonSentences lessonSentences(const QList<CourseRecord> &records, qsizetype headerIndex)
{
    LessonSentences lists;
    // Record number headerIndex sits at index headerIndex − 1, so starting the loop at index
    // headerIndex skips the header itself. A number past the end runs no iterations.
    if (headerIndex < 1)
        return lists;
    for (qsizetype i = headerIndex; i < records.size(); ++i) {
        const CourseRecord &record = records[i];
        if (record.isLessonHeader())
            break;
        const QString text = record.bodyText();
        if (!isListedText(text))
            continue;
        QList<SentenceRow> &list = record.state == CourseRecord::StateActive ? lists.active : lists.deleted;
        // Numbers count from 1 separately in each list. The row's index is the record number i +
        // 1, not the array index.
        list.append({list.size() + 1, i + 1, record.learnedCount, englishPart(text), chinesePart(text)});
    }
    return lists;
}

} // namespace lirra

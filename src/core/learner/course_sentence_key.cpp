/*
 * Builds side-file keys for course sentences and walks the listed sentences of each lesson.
 * forEachCourseSentence takes the active rows from lessonSentences and turns each one into a key
 * through courseSentenceKey. courseSentencesByKey collects those keys into a lookup table.
 */
#include "core/learner/course_sentence_key.h"

namespace lirra {

std::optional<SentenceKey> courseSentenceKey(const QList<CourseRecord> &records, qsizetype headerIndex, qsizetype recordIndex)
{
    if (recordIndex < 0 || recordIndex >= records.size() || records[recordIndex].isLessonHeader())
        return std::nullopt;
    SentenceKey key;
    // A header index out of range gives an empty lesson name instead of failing.
    key.lesson = headerIndex >= 0 && headerIndex < records.size() ? records[headerIndex].labelText() : QString();
    key.start = records[recordIndex].labelText();
    const qsizetype next = recordIndex + 1;
    // The end is empty for the last sentence of a lesson or of the course.
    key.end = next < records.size() && !records[next].isLessonHeader() ? records[next].labelText() : QString();
    key.text = records[recordIndex].bodyText();
    return key;
}

void forEachCourseSentence(const QList<CourseRecord> &records, const QList<LessonRow> &lessons,
                           const std::function<void(int, const SentenceRow &, const SentenceKey &)> &visit)
{
    for (int lesson = 0; lesson < lessons.size(); ++lesson) {
        // LessonRow and SentenceRow indexes are one more than the record indexes courseSentenceKey
        // takes.
        const qsizetype header = lessons[lesson].index - 1;
        for (const SentenceRow &row : lessonSentences(records, lessons[lesson].index).active) {
            if (const std::optional<SentenceKey> key = courseSentenceKey(records, header, row.index - 1))
                visit(lesson, row, *key);
        }
    }
}

QHash<SentenceKey, CourseSentencePlace> courseSentencesByKey(const QList<CourseRecord> &records,
                                                             const QList<LessonRow> &lessons)
{
    QHash<SentenceKey, CourseSentencePlace> places;
    forEachCourseSentence(records, lessons, [&](int lesson, const SentenceRow &row, const SentenceKey &key) {
        // Two sentences with equal keys share one entry: the later one in course order replaces
        // the earlier.
        places.insert(key, {lesson, row});
    });
    return places;
}

} // namespace lirra

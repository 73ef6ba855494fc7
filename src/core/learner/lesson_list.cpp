/*
 * Builds the lesson list from course records in one pass: each lesson header opens a row, and
 * later listed sentences are counted into the latest row.
 */
#include "core/learner/lesson_list.h"

#include "core/learner/sentence_text.h"

namespace lirra {

QString lessonName(const QString &label)
{
    // lastIndexOf gives -1 when neither separator is present, so the whole label is kept;
    // "C:\a\Lesson1.mp3" gives "Lesson1".
    const qsizetype separator = qMax(label.lastIndexOf(QLatin1Char('\\')), label.lastIndexOf(QLatin1Char('/')));
    const QStringView part = QStringView(label).mid(separator + 1);
    const qsizetype dot = part.indexOf(QLatin1Char('.'));
    return (dot < 0 ? part : part.left(dot)).toString();
}

QList<LessonRow> fillLessonList(const QList<CourseRecord> &records)
{
    QList<LessonRow> rows;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const CourseRecord &record = records[i];
        if (record.isLessonHeader()) {
            LessonRow row;
            row.number = rows.size() + 1;
            // number counts headers from 1; index is the header's 1-based record position.
            row.index = i + 1;
            row.learned = record.learnedCount;
            row.name = lessonName(record.labelText());
            rows.append(std::move(row));
        } else if (!rows.isEmpty() && record.state == CourseRecord::StateActive
                   && isListedText(record.bodyText())) {
            ++rows.last().sentences;
        }
    }
    return rows;
}

} // namespace lirra

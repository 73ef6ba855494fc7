#pragma once
// The lesson list of a course: one row per lesson header, in file order.

#include "core/learner/course_record.h"

#include <QList>
#include <QString>

namespace lirra {

struct LessonRow {
    qsizetype number = 0;     // 序号: 1, 2, 3 …
    qsizetype index = 0;      // 索引: record number of the header (its index + 1)
    qint32 learned = 0;       // 已学: the header's learnedCount
    qsizetype sentences = 0;  // 句子: listed sentences (active, trimmed text longer than 10)
    QString name;             // 课程: lesson name

    friend bool operator==(const LessonRow &, const LessonRow &) = default;
};

// The lesson name of a header label: the part after the last path separator ("\", and "/" for
// paths written on this platform) up to its first "."; the whole part when it has no ".".
QString lessonName(const QString &label);

// The rows of the lesson list. Sentences before the first header are not counted anywhere.
QList<LessonRow> fillLessonList(const QList<CourseRecord> &records);

} // namespace lirra

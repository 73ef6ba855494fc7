#pragma once
// The key of a course sentence in the course's side files (hard sentences, scores).

#include "core/learner/course_record.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"
#include "core/practice/sentence_key.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace lirra {

// The sentence at recordIndex of the lesson whose header is at headerIndex (indexes from 0): the
// header's label, the sentence's label, the label of the record after it when that is a sentence
// (else ""), and its text. None when recordIndex names no sentence record.
std::optional<SentenceKey> courseSentenceKey(const QList<CourseRecord> &records, qsizetype headerIndex, qsizetype recordIndex);

// Where a listed sentence stands: its lesson's row in the lesson list and its sentence row.
struct CourseSentencePlace {
    int lessonRow = -1;
    SentenceRow row;
};

// Calls visit(lessonRow, row, key) for every listed sentence of the course (the active rows of
// each lesson), lesson after lesson in course order.
void forEachCourseSentence(const QList<CourseRecord> &records, const QList<LessonRow> &lessons,
                           const std::function<void(int, const SentenceRow &, const SentenceKey &)> &visit);

// Every listed sentence of the course by its key.
QHash<SentenceKey, CourseSentencePlace> courseSentencesByKey(const QList<CourseRecord> &records,
                                                             const QList<LessonRow> &lessons);

} // namespace lirra

#pragma once
// The sentence list and the deleted-sentence list of one lesson.

#include "core/learner/course_record.h"

#include <QList>
#include <QString>

namespace lirra {

struct SentenceRow {
    qsizetype number = 0; // 序号: row number within its list, from 1
    qsizetype index = 0;  // 索引: record number of the sentence (its index + 1); the record after
                          // it, at index 索引, gives the sentence's end
    qint32 learned = 0;   // 已学
    QString english;      // 原文: englishPart(body)
    QString chinese;      // 译文: chinesePart(body)

    friend bool operator==(const SentenceRow &, const SentenceRow &) = default;
};

struct LessonSentences {
    QList<SentenceRow> active;  // state 1, listed text
    QList<SentenceRow> deleted; // any other state, listed text
};

// The sentences of the lesson whose header has record number headerIndex (索引 of its lesson
// row): the records after it up to the next header, skipping texts that are not listed. An
// index outside the records gives empty lists.
LessonSentences lessonSentences(const QList<CourseRecord> &records, qsizetype headerIndex);

} // namespace lirra

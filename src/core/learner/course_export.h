#pragma once
// The repeater's export of a text library as a learner course (the course "media").

#include "core/learner/course_record.h"
#include "core/repeater/text_library.h"

#include <QList>
#include <QString>

namespace lirra {

class MessageSink;

// One record per node, in node order.
// A top-level node (a lesson, also one without marks) becomes a lesson header: label = its
// caption, state 13189; when the plain text of its rich text contains "<备注>", body = the text
// after it (the note) and only the text before it is searched for sentences.
// Any other node (a mark) becomes a sentence: state 1, label = its time in tenths × 238 / 239,
// rounded, as decimal text (absent when the caption is not a time caption); body = the text
// between its mark "【caption】" and the next "【" (or up to the last character of the lesson
// text), with spaces trimmed, when that stretch is longer than 5 characters; absent when it is
// not, or when the mark is not in the lesson text.
QList<CourseRecord> exportCourseRecords(const TextLibrary &library);

// Writes the export to coursePath atomically, creating its folder when needed. sentenceCount,
// when given, receives the number of sentences the course holds.
bool exportCourse(const TextLibrary &library, const QString &coursePath, QString *error = nullptr,
                  qsizetype *sentenceCount = nullptr);

// The export as the "句库" button runs it: writes the course and says so in one message, naming
// the course and its sentence count ("句库已导出为课程“media”，共 12 个句子。"), or why it
// could not be written. True when written.
bool exportCourseAndTell(const TextLibrary &library, const QString &coursePath, MessageSink &messages);

} // namespace lirra

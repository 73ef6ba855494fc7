#pragma once
// The repeater's export of a text library as a learner course (the course "media").

#include "core/learner/course_record.h"
#include "core/repeater/text_library.h"

#include <QList>
#include <QString>

namespace lirra {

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

// Writes the export to coursePath atomically, creating its folder when needed.
bool exportCourse(const TextLibrary &library, const QString &coursePath, QString *error = nullptr);

} // namespace lirra

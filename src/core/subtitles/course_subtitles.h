#pragma once
// A learner course lesson as subtitle cues: one cue per listed active sentence, with its English
// line and its Chinese line.

#include "core/learner/course_record.h"
#include "core/subtitles/subtitle_cue.h"

namespace lirra {

// The cues of the lesson whose header has record number headerIndex (its lesson row's 索引): each
// listed active sentence from its label to the start of the record after it, as the learner plays
// it; the last one (or one followed by a lesson header) up to mediaLengthMs when that is later, else
// 5 s on. Text: the English part, then the Chinese part on a line of its own (either left out when
// empty). Empty for a header index that names no lesson.
QList<SubtitleCue> cuesOfCourseLesson(const QList<CourseRecord> &records, qsizetype headerIndex,
                                      qint64 mediaLengthMs = -1);

} // namespace lirra

/*
 * Turns one lesson of the learner course's records into subtitle cues, taking each start from a
 * record's label and each text from the lesson's listed active sentences.
 */
#include "core/subtitles/course_subtitles.h"

#include "core/learner/sentence_list.h"
#include "core/learner/sentence_text.h"
#include "core/subtitles/subtitle_lesson.h"

namespace lirra {

QList<SubtitleCue> cuesOfCourseLesson(const QList<CourseRecord> &records, qsizetype headerIndex, qint64 mediaLengthMs)
{
    QList<SubtitleCue> cues;
    // headerIndex is 1-based, so the header is records[headerIndex - 1]; 0, a number past the end
    // or a record that is no lesson header gives no cues.
    if (headerIndex < 1 || headerIndex > records.size() || !records[headerIndex - 1].isLessonHeader())
        return cues;
    for (const SentenceRow &row : lessonSentences(records, headerIndex).active) {
        // row.index is also 1-based, so records[row.index] is the record right after the sentence,
        // whose label ends the cue, clamped so it never comes before the start.
        const qsizetype at = row.index - 1;
        SubtitleCue cue;
        cue.startMs = labelTenths(records[at].labelText()) * 100;
        if (row.index < records.size() && !records[row.index].isLessonHeader())
            cue.endMs = std::max(cue.startMs, labelTenths(records[row.index].labelText()) * 100);
        else
            cue.endMs = mediaLengthMs > cue.startMs ? mediaLengthMs : cue.startMs + LastCueWithoutLengthMs;
        for (const QString &part : {row.english, row.chinese}) {
            const QString line = part.trimmed();
            if (line.isEmpty())
                continue;
            if (!cue.text.isEmpty())
                cue.text += QLatin1Char('\n');
            cue.text += line;
        }
        cues.append(cue);
    }
    return cues;
}

} // namespace lirra

/*
 * Turns aligned sentence starts into time marks and writes them into a lesson. alignedLessonText
 * walks the sentences and alignments in step. It keeps the captions in rising tenths, places each
 * mark at its sentence's text position and then rewrites the RTF. applyAlignedLesson puts that
 * text and those captions into the library.
 */
#include "core/repeater/aligned_lesson.h"

#include "core/common/time_caption.h"
#include "core/repeater/placed_marks.h"
#include "core/repeater/time_marks.h"
#include "core/repeater/tree_operations.h"
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"

namespace lirra {

AlignedLessonText alignedLessonText(const QString &lessonRtf, const QList<ScriptSentence> &sentences,
                                    const QList<AlignedSentence> &aligned)
{
    AlignedLessonText result;
    QList<PlacedMark> marks;
    qint64 previousTenths = -1;
    qsizetype lastMarked = -1; // the sentence whose mark is marks.last()
    for (qsizetype i = 0; i < sentences.size() && i < aligned.size(); ++i) {
        qint64 tenths = tenthsFromMs(aligned[i].startMs);
        // A lead-in under ShortestSentenceTenths counts as 0, so the first sentence itself gets
        // 000:000.
        if (i == 0 && tenths < ShortestSentenceTenths)
            tenths = 0;
        if (i == 0 && tenths > 0) {
            marks.append({0, captionFromTenths(0)});
            result.captions.append(captionFromTenths(0));
            previousTenths = 0;
        }
        // previousTenths starts at -1, so the first sentence is always marked.
        if (tenths <= previousTenths) {
            // Two sentences on one tenth: a doubtful one (left out of the sound) gives its mark to
            // the sentence that follows it on the recording.
            const bool takeOver = lastMarked >= 0 && aligned[lastMarked].lowConfidence && !aligned[i].lowConfidence;
            if (takeOver) {
                // The caption stays, as both sentences share that tenth; only the position moves
                // to the later sentence.
                marks.last().position = sentences[i].position;
                result.unmarked.append(lastMarked);
                lastMarked = i;
            } else {
                result.unmarked.append(i);
            }
            continue;
        }
        marks.append({sentences[i].position, captionFromTenths(tenths)});
        result.captions.append(captionFromTenths(tenths));
        previousTenths = tenths;
        lastMarked = i;
    }
    result.rtf = writeRtf(withPlacedMarks(readRtf(lessonRtf), marks, true));
    return result;
}

std::optional<qsizetype> applyAlignedLesson(LibraryContent &content, qsizetype lesson, const AlignedLessonText &text)
{
    // The tree is read from the unchanged content. The edits go to a copy, which replaces content
    // only when every step succeeded.
    const LibraryTree tree(content);
    if (!tree.contains(lesson) || !tree.isTopLevel(lesson))
        return std::nullopt;
    LibraryContent changed = content;
    const std::optional<qsizetype> at = replaceMarks(changed, tree, lesson, text.captions);
    if (!at)
        return std::nullopt;
    changed.nodes[*at].setRichTextString(text.rtf);
    content = std::move(changed);
    return at;
}

} // namespace lirra

#pragma once
// Lessons of a text library from subtitle cues and back. A lesson made from cues has one mark per
// cue start, in whole tenths (halves to even, as the position line rounds), and its lesson text
// in the look of the program's lessons; cues made from a lesson run from one mark to the next.

#include "core/repeater/lesson_rtf.h"
#include "core/repeater/text_library.h"
#include "core/subtitles/subtitle_cue.h"

#include <optional>

namespace lirra {

// A cue of unknown end lasts this long when it is the last one.
constexpr qint64 LastCueWithoutLengthMs = 5000;

// One sentence per tenth, in time order: cues whose starts fall on the same tenth give one
// sentence with their texts one after the other. A lesson starts at 0: when no cue does, an
// empty sentence at 0 comes first.
QList<LessonSentence> sentencesFromCues(QList<SubtitleCue> cues);

// Appends a lesson for mediaPath made from the cues: marks at the sentences' tenths, the lesson
// text of lessonTextRtf. Returns the lesson's position; nullopt when the library has no room.
std::optional<qsizetype> appendSubtitleLesson(LibraryContent &content, const QString &mediaPath,
                                              const QList<SubtitleCue> &cues);

// The sentence a mark gives in a lesson's plain text: from after "【caption】" up to the next mark
// (a "【" with seven characters and a "】"), the note "<备注>" or the end; its lines trimmed,
// empty ones left out, joined by "\n". Empty when the mark is not in the text.
QString markSentence(const QString &plainText, const QString &caption);

// The cues of the lesson at lessonPosition (a lesson node, or a mark node of it): one per mark
// with a time caption, from its start to the next mark's, the last one to mediaLengthMs (when it
// is later) or LastCueWithoutLengthMs on; text = markSentence. A first mark at 0 whose sentence is
// empty (the lesson start before the first line) gives no cue. Empty for a position that is no node.
QList<SubtitleCue> cuesOfLesson(const TextLibrary &library, qsizetype lessonPosition, qint64 mediaLengthMs = -1);

} // namespace lirra

#pragma once
// A lesson after its text has been aligned with its sound: a time mark before each sentence of
// the text, and the same marks as the lesson's mark nodes. The window's "自动对时" and the tool
// both go through here, so that a lesson gets the same marks from either.

#include "core/repeater/library_codec.h"
#include "core/repeater/library_tree.h"
#include "core/repeater/script_sentences.h"
#include "core/speech/sentence_aligner.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace lirra {

struct AlignedLessonText {
    QString rtf;                // the lesson text: old marks out, the new ones in
    QStringList captions;       // the lesson's marks in time order
    QList<qsizetype> unmarked;  // sentences that got no mark: they start on the tenth of the one before
};

// sentences: cut from the plain text of lessonRtf; aligned: one per sentence. A sentence's mark is
// its start in whole tenths (halves to even); a lesson whose first sentence starts after 0 also
// gets the mark 000:000 at the top of its text, as every lesson starts at 0. A lead-in shorter
// than ShortestSentenceTenths is no sentence of its own: the first sentence takes 000:000.
AlignedLessonText alignedLessonText(const QString &lessonRtf, const QList<ScriptSentence> &sentences,
                                    const QList<AlignedSentence> &aligned);

// Puts the text and the marks into the lesson (a top-level node): its text replaced, its mark
// nodes replaced by `captions`. The lesson's position; nullopt when the library would pass its
// node limit (nothing changed then).
std::optional<qsizetype> applyAlignedLesson(LibraryContent &content, qsizetype lesson, const AlignedLessonText &text);

} // namespace lirra

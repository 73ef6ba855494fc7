/*
 * Cuts the sentence that follows a time mark in a lesson's text, and strips the note that ends the
 * text.
 */
#include "core/repeater/mark_sentence.h"

#include "core/common/time_caption.h"

namespace lirra {

namespace {

constexpr qsizetype MarkLength = 9; // "【mmm:sst】"
// The next "【" is searched from the fifth character after the mark's own.
constexpr qsizetype NextMarkSearchOffset = 5;

} // namespace

QStringView withoutLessonNote(QStringView lessonText)
{
    const qsizetype note = lessonText.indexOf(LessonNoteMarker);
    return note < 0 ? lessonText : lessonText.left(note);
}

std::optional<QStringView> cutMarkSentence(QStringView lessonText, const QString &caption,
                                           qsizetype shortestExcluded)
{
    const qsizetype mark = lessonText.indexOf(markText(caption));
    if (mark < 0)
        return std::nullopt;
    const qsizetype next = lessonText.indexOf(u'【', mark + NextMarkSearchOffset);
    const qsizetype end = next < 0 ? lessonText.size() - 1 : next;
    // For example, in "【000:120】Hi【000:250】" the mark is at 0 and the next "【" at 11, so the
    // length is 11 − 0 − 9 = 2, giving "Hi".
    const qsizetype length = end - mark - MarkLength;
    // A sentence no longer than shortestExcluded yields an empty view rather than nullopt, so
    // callers can still tell a found mark from a missing one.
    if (length <= shortestExcluded)
        return QStringView();
    return lessonText.mid(mark + MarkLength, length);
}

} // namespace lirra

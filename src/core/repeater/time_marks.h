#pragma once
// Time marks in a lesson text: "【" + caption + "】", nine characters for a caption mmm:sst.
// A mark is a "【" whose next "】" follows after exactly seven characters. Positions are 0-based
// in the plain text (a paragraph break counts as CR LF).

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lirra {

// Characters of a mark, brackets included.
constexpr qsizetype MarkLength = 9;

// The shortest sentence two marks may make: a breakpoint nearer than this to another is refused,
// and a lead-in shorter than this before a lesson's first sentence is no sentence of its own.
constexpr qint64 ShortestSentenceTenths = 3;

// Position of the "【" of the mark that covers `position` (the brackets included); nullopt when
// no mark covers it or `position` lies outside the text.
std::optional<qsizetype> markCovering(QStringView text, qsizetype position);

// The mark a click finds: the one covering the character after the one that follows the caret.
// A caret directly before a mark's "【" finds it; a caret directly before its "】" does not.
std::optional<qsizetype> markAfterCaret(QStringView text, qsizetype caret);

// The seven characters inside the mark starting at `markStart`.
inline QString markCaptionAt(QStringView text, qsizetype markStart) { return text.mid(markStart + 1, 7).toString(); }

// Hovering highlights only marks whose inside contains "00" (every mark of the first ten
// minutes, for one); the others, such as 012:345, are still found by a click.
inline bool isHoverableMark(QStringView caption) { return caption.contains(u"00"); }

// Where the mark of a new breakpoint at `tenths` goes into a lesson text: where its sentence
// begins. That is after the text of the latest mark in the text that is earlier than `tenths` (its
// text runs from its mark to the next mark, or to the note "<备注>" or the end): at `caret` when the
// caret lies inside that text after its mark, else at the end of that text, before the line breaks
// that close it. With no earlier mark in the text it goes before the first mark, or at the start of
// a text without marks.
qsizetype newMarkPosition(QStringView lessonText, qint64 tenths, qsizetype caret);

// How a lesson text is brought in line with its mark nodes, as edits in this order:
// first a "0" inserted at each of `zeroAt` (each position counted in the text as it is after
// the earlier insertions), which completes an old six-character mark "【mmm:ss】" of a caption
// ending in "0"; then `missing` (the marks of the captions the text lacks, in the captions'
// order) inserted at position 0.
struct MarkReconciliation {
    QList<qsizetype> zeroAt;
    QString missing;
    bool isEmpty() const { return zeroAt.isEmpty() && missing.isEmpty(); }
};
MarkReconciliation reconcileMarkText(const QString &text, const QStringList &captions);

} // namespace lirra

/*
 * Cuts a lesson text into the sentences its recording speaks, each with the text position where
 * its mark would go. cutScriptSentences blanks the marks, walks the text line by line, and lets
 * cutLine split each non-Chinese line into pieces at sentence ends. It then turns the pieces into
 * sentences, folding letterless pieces into the one after them. Positions refer to the lesson text
 * itself, which is why marks are overwritten with spaces rather than removed.
 */
#include "core/repeater/script_sentences.h"

#include "core/repeater/mark_sentence.h"
#include "core/repeater/time_marks.h"

#include <algorithm>

namespace lirra {

namespace {

// Only ASCII letters count, so a piece whose only letters are accented ones such as "é" counts as
// letterless.
bool isLatinLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isChineseCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Ideographs in U+3400–U+9FFF and U+F900–U+FAFF; full-width punctuation such as "。" lies
    // outside both ranges and is not counted.
    return (u >= 0x3400 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff);
}

bool isChineseLine(QStringView line)
{
    qsizetype chinese = 0, latin = 0;
    for (QChar c : line) {
        chinese += isChineseCharacter(c);
        latin += isLatinLetter(c);
    }
    // Strictly more, so an empty line or one with equal counts (2 and 2) is not Chinese and still
    // gets cut.
    return chinese > latin;
}

// Paragraph ends, and line breaks inside a paragraph ('\v' in the rich text's plain text).
bool isLineBreak(QChar c)
{
    // U+2028 and U+2029 are the Unicode line and paragraph separators.
    return c == u'\r' || c == u'\n' || c == u'\v' || c == QChar(0x2028) || c == QChar(0x2029);
}

// Full-width ends cut whatever follows them; the ASCII ends below cut only before white space.
bool endsEverywhere(QChar c) { return c == u'。' || c == u'？' || c == u'！' || c == u'．'; }
bool endsBeforeSpace(QChar c) { return c == u'.' || c == u'?' || c == u'!' || c == u'…'; }
bool isCloser(QChar c)
{
    // These stay with the end mark before them, so 'He said "Go." Then' cuts after the closing
    // quote.
    return c == u'"' || c == u'\'' || c == u'”' || c == u'’' || c == u')' || c == u']' || c == u'）'
           || c == u'」' || c == u'』' || c == u'】';
}

// The word that ends with the full stop at `dot`, e.g. "Mr" or "e.g", is one after which a
// sentence goes on.
bool isAbbreviation(QStringView line, qsizetype dot)
{
    qsizetype start = dot;
    // Dots are walked over too, so at the last dot of "e.g." the word is "e.g"; at "Mr. Smith"
    // with dot 2 the word is "Mr".
    while (start > 0 && (isLatinLetter(line[start - 1]) || line[start - 1] == u'.'))
        --start;
    const QString word = line.mid(start, dot - start).toString();
    if (word.size() == 1 && word[0].isUpper())
        return true; // an initial
    static const QStringList abbreviations = QStringLiteral("mr mrs ms dr prof st jr sr vs e.g i.e").split(u' ');
    // Compared in lower case, so "MR" and "Dr" match as well.
    return abbreviations.contains(word.toLower());
}

// A half-open range [start, end) of the lesson text.
struct Piece {
    qsizetype start = 0; // in the lesson text
    qsizetype end = 0;
};

// The pieces of one line (from lineStart in the lesson text), cut after its sentence ends.
void cutLine(QStringView line, qsizetype lineStart, QList<Piece> &pieces)
{
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool fullWidth = endsEverywhere(c);
        if (!fullWidth && !endsBeforeSpace(c))
            continue;
        qsizetype end = i + 1;
        // One run takes in all following end marks and closers, so "?!" or '."' is a single
        // sentence end.
        while (end < line.size() && (endsEverywhere(line[end]) || endsBeforeSpace(line[end]) || isCloser(line[end])))
            ++end;
        bool cut = false;
        // A full-width end anywhere in the run cuts at once, with no space needed: "Yes。No" cuts
        // after "。".
        if (fullWidth || std::any_of(line.begin() + i, line.begin() + end, endsEverywhere)) {
            cut = true;
        } else if (end < line.size() && line[end].isSpace()) {
            qsizetype next = end;
            while (next < line.size() && line[next].isSpace())
                ++next;
            // Looks past all the white space, so "etc. and" does not cut; "3.5" never gets here
            // because no space follows the dot.
            const bool lowerFollows = next < line.size() && line[next] >= u'a' && line[next] <= u'z';
            // The abbreviation test applies only to a lone ".", not to "..." or ".)".
            cut = !lowerFollows && !(c == u'.' && end == i + 1 && isAbbreviation(line, i));
        }
        if (cut) {
            pieces.append({lineStart + pieceStart, lineStart + end});
            pieceStart = end;
        }
        // The loop's ++i then resumes just after the run.
        i = end - 1;
    }
    // The rest of the line is appended even when empty; blank pieces are dropped later.
    pieces.append({lineStart + pieceStart, lineStart + line.size()});
}

} // namespace

QList<ScriptSentence> cutScriptSentences(QStringView lessonText)
{
    // Marks become spaces, so that positions stay those of the lesson text.
    QString text = withoutLessonNote(lessonText).toString();
    // A "【" is blanked only where markCovering finds a mark starting exactly there; any other "【"
    // stays as text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'【') {
            if (const auto mark = markCovering(text, i); mark && *mark == i) {
                text.replace(i, MarkLength, QString(MarkLength, u' '));
                // Skips the blanked mark; the loop's ++i completes the step.
                i += MarkLength - 1;
            }
        }
    }

    QList<Piece> pieces;
    qsizetype lineStart = 0;
    // "<=" lets a text that ends in a line break, or an empty text, still give a last (empty)
    // line; lineEnd + 1 steps over the break character.
    while (lineStart <= text.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && !isLineBreak(text[lineEnd]))
            ++lineEnd;
        const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
        // A Chinese line adds no piece: its text is in no sentence, and the next sentence's
        // position lies after it.
        if (!isChineseLine(line))
            cutLine(line, lineStart, pieces);
        lineStart = lineEnd + 1;
    }

    QList<ScriptSentence> sentences;
    qsizetype pendingStart = -1; // pieces without letters waiting for the sentence after them
    QString pendingText;
    for (const Piece &piece : pieces) {
        const QStringView raw = QStringView(text).mid(piece.start, piece.end - piece.start);
        const QString spoken = raw.toString().simplified();
        // Pieces of only spaces or blanked marks give no sentence.
        if (spoken.isEmpty())
            continue;
        qsizetype first = piece.start;
        // Moves the position past leading white space to the first visible character; the piece is
        // not blank, so this stops inside it.
        while (text[first].isSpace())
            ++first;
        // A letterless piece, such as "1." before "Hello there.", waits: its text prefixes the
        // next sentence ("1. Hello there.") and its position becomes that sentence's.
        if (!std::any_of(spoken.begin(), spoken.end(), isLatinLetter)) {
            if (pendingStart < 0)
                pendingStart = first;
            pendingText += spoken + u' ';
            continue;
        }
        sentences.append({pendingText + spoken, pendingStart >= 0 ? pendingStart : first});
        pendingStart = -1;
        pendingText.clear();
    }
    // Letterless pieces with no sentence after them are not returned.
    return sentences;
}

} // namespace lirra

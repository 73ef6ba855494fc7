/*
 * Compares a typed answer with a reference one character at a time, giving the typed text with red
 * "#" inserted for missing letters and one mark per resulting character. Index k walks the typed
 * text and j − 1 walks the reference. Each branch of the loop advances one or both of them or ends
 * the walk, and whatever typed text is left over is appended unmarked.
 */
#include "core/practice/answer_check.h"

#include "core/practice/answer_typing.h"

namespace lirra {

namespace {

// Upper-cases only ASCII a–z, so 'g' (103) becomes 'G' (71); every other character, accented
// letters included, is compared as it is.
QChar foldedLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

} // namespace

AnswerCheck checkAnswer(QStringView typed, QStringView reference, CheckRule rule)
{
    AnswerCheck result;
    result.text.reserve(typed.size() + reference.size());
    result.marks.reserve(typed.size() + reference.size());
    const qsizetype typedLength = typed.size();
    const qsizetype referenceLength = reference.size();
    qsizetype k = 0; // next typed character (inserted "#" are not counted here)
    qsizetype j = 1; // reference character, from 1
    // Past the typed end, take only advances k, so a reference non-letter there is stepped over
    // without adding anything to text.
    auto take = [&](char16_t mark) {
        if (k < typedLength) {
            result.text += typed[k];
            result.marks += QChar(mark);
        }
        ++k;
    };
    const qsizetype steps = typedLength + referenceLength;
    for (qsizetype step = 0; step < steps; ++step) {
        if (j >= referenceLength)
            break;
        const QChar t = k < typedLength ? typed[k] : QChar();
        const QChar e = reference[j - 1];
        const bool tLetter = k < typedLength && isAnswerLetter(t);
        const bool eLetter = isAnswerLetter(e);
        if (k < typedLength && foldedLetter(t) == foldedLetter(e)) {
            take(u'B');
            ++j;
        } else if (tLetter || !eLetter) {
            take(u'R');
            if (eLetter || !tLetter)
                ++j;
        } else if (k < typedLength && t == QLatin1Char('#')) {
            break; // the same pair would come back every time
        } else if (k < typedLength && t == QLatin1Char(' ')) {
            if (rule == CheckRule::SkipAnswer)
                ++j;
            else
                take(u'-');
        } else {
            // The position is taken before the "#" is appended, so it indexes that "#"; past the
            // typed end, every remaining reference letter gets one.
            result.inserted.append(int(result.text.size()));
            result.text += QLatin1Char('#');
            result.marks += QLatin1Char('R');
            ++j;
        }
    }
    if (k < typedLength) {
        result.text += typed.mid(k);
        result.marks += QString(typedLength - k, QLatin1Char('-'));
    }
    return result;
}

} // namespace lirra

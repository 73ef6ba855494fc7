/*
 * Decides what one key does in an answer box from the text, caret and key alone, and returns the
 * action together with where the caret ends.
 */
#include "core/practice/answer_typing.h"

namespace lirra {

namespace {

// A swallowed key moves the caret one place right while it stands before the reference's last
// character.
int steppedCaret(int caret, int referenceLength)
{
    return caret < referenceLength - 1 ? caret + 1 : caret;
}

} // namespace

TypingAction onAnswerKey(const TypingInput &in)
{
    // A caret outside the text is pulled into 0…text length before it indexes the character to its
    // right.
    const int caret = std::clamp(in.caret, 0, int(in.text.size()));
    if (in.key == EnterKey && in.enterChecks)
        return {TypingAction::CheckThenDrop, steppedCaret(0, in.referenceLength)};
    if (isAnswerLetter(QChar(in.key))) {
        const QChar next = caret < in.text.size() ? in.text[caret] : QChar();
        if (next == QLatin1Char('#'))
            return {TypingAction::ReplaceNext, caret + 1};
        if (isAnswerLetter(next) || (next == QLatin1Char(' ') && in.variant == TypingVariant::Learner))
            return {TypingAction::Insert, caret + 1};
        return {TypingAction::Drop, steppedCaret(caret, in.referenceLength)};
    }
    // While Backspace is held, every non-letter key, Backspace itself included, goes to the box;
    // otherwise non-letters are swallowed, and so is Enter when enterChecks is false.
    if (in.backspaceHeld)
        return {TypingAction::Pass, caret};
    return {TypingAction::Drop, steppedCaret(caret, in.referenceLength)};
}

} // namespace lirra

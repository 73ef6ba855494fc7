#pragma once
// The letter-by-letter check of a typed answer against the reference answer, shared by the
// repeater's dictation and the learner's answer box. The widgets colour what it returns.
//
// Walking the typed text from its first character and the reference from its first (the last
// reference character is never compared): an equal character (letters A–Z without regard to
// case) is right; a letter where the reference has another character is wrong and the reference
// waits when it has a non-letter there; a sign where the reference has a letter is shown as a red
// "#" inserted before it; a space where the reference has a letter passes over one of the two
// (SkipAnswer: the reference letter, SkipTyped: the typed space); the first unfilled "#" against
// a letter ends the check. Characters it does not reach are untouched.

#include <QList>
#include <QString>

namespace lirra {

enum class CheckRule {
    SkipAnswer, // Enter
    SkipTyped,  // the "答案" button
};

struct AnswerCheck {
    QString text;  // the typed text with the inserted "#" characters
    QString marks; // one per character of text: 'B' right (blue), 'R' wrong (red), '-' untouched
    QList<int> inserted; // positions in text of the inserted "#", ascending

    friend bool operator==(const AnswerCheck &, const AnswerCheck &) = default;
};

AnswerCheck checkAnswer(QStringView typed, QStringView reference, CheckRule rule);

} // namespace lirra

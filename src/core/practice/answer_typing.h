#pragma once
// The typing rules of an answer box (the repeater's dictation box and the learner's answer box):
// over a template in which every letter is "#", only letters can be typed, each filling the blank
// under the caret, while the other characters of the template are stepped over.
//
// Carets count from 0 in the box's plain text (paragraph breaks are CR LF). The reference is the
// hidden answer; the caret never moves past position referenceLength − 1 by these rules.

#include <QString>

namespace lirra {

// A letter of the answer check: code 65 to 122, the ASCII letters and "[ \ ] ^ _ `".
inline constexpr bool isAnswerLetter(QChar c) { return c.unicode() >= 65 && c.unicode() <= 122; }

enum class TypingVariant {
    Repeater, // a letter typed before a space is dropped
    Learner,  // a letter typed before a space is inserted
};

inline constexpr char16_t EnterKey = 13;
inline constexpr char16_t BackspaceKey = 8;

struct TypingInput {
    QStringView text;       // the box's plain text
    int caret = 0;          // where the key goes (the start of any selection)
    char16_t key = 0;       // the typed character's code; 13 Enter, 8 Backspace
    int referenceLength = 0;
    TypingVariant variant = TypingVariant::Repeater;
    bool backspaceHeld = false; // from Backspace's key-down to the next key-up
    bool enterChecks = true;    // false: Enter is one more non-letter key
};

struct TypingAction {
    enum Kind {
        Pass,        // the box handles the key as usual
        ReplaceNext, // the character right of the caret is replaced by the key
        Insert,      // the key is inserted at the caret
        Drop,        // the key is swallowed
        CheckThenDrop, // the key is swallowed after the answer check ran (the check puts the caret at 0)
    };
    Kind kind = Drop;
    int caret = 0; // where the caret ends, with an empty selection (not for Pass)

    friend bool operator==(const TypingAction &, const TypingAction &) = default;
};

TypingAction onAnswerKey(const TypingInput &input);

} // namespace lirra

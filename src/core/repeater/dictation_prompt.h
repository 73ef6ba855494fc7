#pragma once
// What the dictation panel shows for a time mark: the answer line (the English part of the mark's
// sentence), the hint line (the rest, normally the Chinese translation), the typing template and
// the answer line's point size.

#include <QString>

namespace lirra {

struct DictationPrompt {
    QString answer;
    QString hint;
    QString templateText; // the answer with every letter (codes 65 to 122) as "#"
    int answerPoints = 48;

    friend bool operator==(const DictationPrompt &, const DictationPrompt &) = default;
};

// Dictation needs a sentence longer than this.
inline constexpr qsizetype ShortestDictationText = 3;

struct AnswerAndHint {
    QString answer; // everything before the first double-byte character
    QString hint;   // from that character on; empty when there is none
};

// Splits at the first double-byte character, keeping every character before it in the answer.
AnswerAndHint splitAnswerAndHint(QStringView sentence);

// The prompt of the mark "【caption】" in a lesson's plain text (paragraphs joined by CR LF). The
// sentence runs from after the mark to the character before the next "【", or to the last but one
// character of the text before its note; a sentence of three characters or fewer and a mark that
// is not in the text give an empty prompt.
DictationPrompt dictationPrompt(QStringView lessonText, const QString &caption);

} // namespace lirra

/*
 * Cuts the mark's sentence out of the lesson text with its note removed. Splits that sentence at
 * its first double-byte character into answer and hint. Then derives the typing mask and point
 * size from the answer.
 */
#include "core/repeater/dictation_prompt.h"

#include "core/common/code_page.h"
#include "core/learner/learner_text.h"
#include "core/repeater/mark_sentence.h"

namespace lirra {

AnswerAndHint splitAnswerAndHint(QStringView sentence)
{
    const qsizetype first = firstDoubleByteIndex(sentence);
    if (first < 0)
        return {sentence.toString(), QString()};
    return {sentence.left(first).toString(), sentence.mid(first).toString()};
}

DictationPrompt dictationPrompt(QStringView lessonText, const QString &caption)
{
    DictationPrompt prompt;
    const std::optional<QStringView> sentence =
        cutMarkSentence(withoutLessonNote(lessonText), caption, ShortestDictationText);
    if (sentence) {
        AnswerAndHint parts = splitAnswerAndHint(*sentence);
        prompt.answer = std::move(parts.answer);
        prompt.hint = std::move(parts.hint);
    }
    // This runs even when no sentence is found, so an empty prompt still gets an empty answer's
    // mask and size.
    prompt.templateText = dictationMask(prompt.answer);
    // The learner's English line has the same size rule, and 48 points when it is empty.
    prompt.answerPoints = englishFontPointSize(prompt.answer);
    return prompt;
}

} // namespace lirra

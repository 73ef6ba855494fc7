#pragma once
// The sentences of a lesson text that its recording speaks, for aligning the text with the sound.
//
// - Time marks ("【mmm:sst】") and the note (from "<备注>" on) are no sentence text.
// - Each line is a sentence, unless it holds several: a line is cut after ". ? ! …" (with any
//   closing quotes or brackets after them) when white space and then no lower-case letter
//   follows, and after the full-width "。？！．" wherever they stand. A full stop does not end a
//   sentence after "Mr." "Mrs." "Ms." "Dr." "Prof." "St." "Jr." "Sr." "vs." "e.g." "i.e." or a
//   single capital (an initial), nor inside a number (3.5, since no space follows).
// - A Chinese line (more Chinese characters than Latin letters: the translation under an English
//   line) is not spoken; it stays with the sentence above it, whose mark comes before both.
// - A piece without a Latin letter ("1.", "--") joins the sentence that follows it.

#include <QList>
#include <QString>
#include <QStringView>

namespace lirra {

struct ScriptSentence {
    QString text;           // as spoken: white space runs made one space, trimmed
    qsizetype position = 0; // of its first character in the lesson text, where its mark goes
    friend bool operator==(const ScriptSentence &, const ScriptSentence &) = default;
};

QList<ScriptSentence> cutScriptSentences(QStringView lessonText);

} // namespace lirra

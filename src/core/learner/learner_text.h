#pragma once
// Texts the learner's text panel shows: the English line's font size, the dictation mask, the
// Chinese line without its speaker tag and the full-text listing of a lesson.

#include "core/learner/sentence_list.h"
#include "core/richtext/rgb_color.h"

#include <QList>
#include <QString>

namespace lirra {

// Point size of the English line: 900 / characters as a whole number, 48 at most and 10 at least;
// an empty line gets 48.
int englishFontPointSize(const QString &english);

// The English line with every character whose code-page-936 code lies from 65 to 122 (the letters
// and the six ASCII signs between them) replaced by "#".
QString dictationMask(const QString &english);

// The text without a leading speaker tag: for n = 2, 3, 4, 5 in turn, when the n-th character of
// what is left is "：" or ":", the first n characters are dropped.
QString withoutSpeakerTag(const QString &text);

struct FullTextRun {
    QString text; // line ends as CR LF
    RgbColor color;
    friend bool operator==(const FullTextRun &, const FullTextRun &) = default;
};

struct FullText {
    QList<FullTextRun> runs;
    QString plainText() const; // the runs joined
    // Position in plainText() of the first occurrence of english (ignoring case), -1 when absent
    // or english is empty.
    int findEnglish(const QString &english) const;
};

inline constexpr RgbColor EnglishLineColor{0, 128, 0};
inline constexpr RgbColor ChineseLineColor{192, 64, 0};
inline constexpr RgbColor FullTextEnglishColor{0, 0, 255};

// "   " CR LF, then each row's English part + CR LF in blue and its Chinese part in the Chinese
// line's colour (it brings its own line end when the sentence text has one), then CR LF + "   ".
FullText fillFullText(const QList<SentenceRow> &rows);

} // namespace lirra

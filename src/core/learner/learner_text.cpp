/*
 * Computes what the learner's text panel shows from sentence data: standalone functions for the
 * font size, the dictation mask and speaker-tag removal, and the coloured runs of a lesson's full
 * text, whose joined text findEnglish searches.
 */
#include "core/learner/learner_text.h"

namespace lirra {

int englishFontPointSize(const QString &english)
{
    if (english.isEmpty())
        return 48;
    // Integer division: 30 characters give 30 points, 10 give 90 and so 48, 100 give 9 and so 10.
    const qsizetype n = 900 / english.size();
    if (n >= 49)
        return 48;
    if (n <= 9)
        return 10;
    return int(n);
}

QString dictationMask(const QString &english)
{
    QString masked = english;
    for (QChar &c : masked) {
        // Two-byte characters have codes above 127 in the code page; only ASCII can lie in 65..122.
        if (c.unicode() > 64 && c.unicode() < 123)
            c = QLatin1Char('#');
    }
    return masked;
}

QString withoutSpeakerTag(const QString &text)
{
    QString rest = text;
    // Each step tests what earlier steps left: "A：你好" loses "A：" at n = 2, and the shorter rest is
    // then tested at n = 3, 4 and 5.
    for (int n = 2; n <= 5; ++n) {
        if (rest.size() >= n && (rest[n - 1] == QChar(0xFF1A) || rest[n - 1] == QLatin1Char(':')))
            rest = rest.mid(n);
    }
    return rest;
}

QString FullText::plainText() const
{
    QString text;
    for (const FullTextRun &run : runs)
        text += run.text;
    return text;
}

int FullText::findEnglish(const QString &english) const
{
    if (english.isEmpty())
        return -1;
    // The position counts the leading "   " CR LF run, so the first English line starts at 5.
    return int(plainText().indexOf(english, 0, Qt::CaseInsensitive));
}

FullText fillFullText(const QList<SentenceRow> &rows)
{
    const QString lineEnd = QStringLiteral("\r\n");
    FullText full;
    full.runs.append({QStringLiteral("   ") + lineEnd, FullTextEnglishColor});
    for (const SentenceRow &row : rows) {
        full.runs.append({row.english + lineEnd, FullTextEnglishColor});
        // A Chinese part without its own line end would run into the next English line.
        if (!row.chinese.isEmpty())
            full.runs.append({row.chinese.endsWith(QLatin1Char('\n')) ? row.chinese : row.chinese + lineEnd,
                              ChineseLineColor});
    }
    full.runs.append({lineEnd + QStringLiteral("   "), ChineseLineColor});
    return full;
}

} // namespace lirra

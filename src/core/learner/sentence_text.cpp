/*
 * Splits a sentence text at its first character that firstDoubleByteIndex reports into an English
 * part and a Chinese part, trims U+0020 spaces, decides from the trimmed length whether a text is
 * listed, and reads a label's leading digits as tenths.
 */
#include "core/learner/sentence_text.h"

#include "core/common/code_page.h"

namespace lirra {

QString englishPart(QStringView text)
{
    const qsizetype first = firstDoubleByteIndex(text);
    if (first < 0)
        return text.toString();
    QStringView english = text.left(first);
    // For `Hello."你好` the first index is 7, the left part is `Hello."` and dropping its quote
    // gives `Hello.`.
    if (english.endsWith(QLatin1Char('"')))
        english.chop(1);
    return english.toString();
}

QString chinesePart(QStringView text)
{
    const qsizetype first = firstDoubleByteIndex(text);
    return first < 0 ? QString() : text.mid(first).toString();
}

QStringView trimmedSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    // A text of only spaces stops both loops at the same place and gives an empty view.
    return text.mid(begin, end - begin);
}

bool isListedText(QStringView text)
{
    return trimmedSpaces(text).size() > ShortestUnlistedLength;
}

qint64 labelTenths(QStringView label)
{
    constexpr qint64 LargestTenths = 1'000'000'000'000LL;
    qint64 value = 0;
    qsizetype i = 0;
    while (i < label.size() && label[i] == QLatin1Char(' '))
        ++i;
    for (; i < label.size() && label[i] >= QLatin1Char('0') && label[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (label[i].unicode() - '0');
        // Before each step the value is at most 10^12, so value × 10 + 9 cannot overflow; "  125s"
        // gives 125.
        if (value > LargestTenths)
            return LargestTenths;
    }
    return value;
}

} // namespace lirra

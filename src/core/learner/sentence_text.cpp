#include "core/learner/sentence_text.h"

#include "core/common/code_page.h"

namespace lirra {

QString englishPart(QStringView text)
{
    const qsizetype first = firstDoubleByteIndex(text);
    if (first < 0)
        return text.toString();
    QStringView english = text.left(first);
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
    return text.mid(begin, end - begin);
}

bool isListedText(QStringView text)
{
    return trimmedSpaces(text).size() > ShortestUnlistedLength;
}

} // namespace lirra

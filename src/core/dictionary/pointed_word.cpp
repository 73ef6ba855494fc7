#include "core/dictionary/pointed_word.h"

#include <algorithm>

namespace lirra {

namespace {

// Every separator but the space, which bounds the word's end on its own terms.
const QStringView OtherSeparators[] = {u",", u"．", u".", u";", u"\"", u"?", u"!", u":",
                                       u"-", u"/", u"\\", u"[", u"]", u"\r\n"};

// 1-based position of the last occurrence of sep starting at or before 1-based position p, or 0.
qsizetype lastAtOrBefore(QStringView text, QStringView sep, qsizetype p)
{
    if (p < 1)
        return 0;
    return text.lastIndexOf(sep, std::min(p, text.size()) - 1) + 1;
}

// 1-based position of the first occurrence of sep starting at or after 1-based position p, or 0.
qsizetype firstAtOrAfter(QStringView text, QStringView sep, qsizetype p)
{
    const qsizetype from = std::max<qsizetype>(p, 1) - 1;
    if (from >= text.size())
        return 0;
    return text.indexOf(sep, from) + 1;
}

} // namespace

QString wordAt(QStringView text, int c)
{
    if (c < 1 || c > text.size())
        return {};
    const qsizetype k = c - 1;

    // Start: right after the last separator at or before k.
    qsizetype s = std::max<qsizetype>(1, lastAtOrBefore(text, u" ", k) + 1);
    for (QStringView sep : OtherSeparators) {
        const qsizetype at = lastAtOrBefore(text, sep, k);
        if (at > 0)
            s = std::max(s, at + sep.size());
    }

    // End: before the first space at or after the pointer itself (searching from k would find
    // the space just before a word's first letter and give that letter no word), then before any
    // nearer separator that lies after the pointer.
    const qsizetype space = firstAtOrAfter(text, u" ", c);
    qsizetype f = space > 0 ? space - 1 : -1;
    for (QStringView sep : OtherSeparators) {
        const qsizetype at = firstAtOrAfter(text, sep, k);
        const qsizetype g = at - 1;
        if (at > 0 && g >= c && g < f)
            f = g;
    }

    if (s < 2 || f < s)
        return {};
    return text.mid(s - 1, f - s + 1).toString();
}

int dictionarySectionOf(QStringView word)
{
    if (word.isEmpty())
        return -1;
    const char16_t first = word.front().toLower().unicode();
    return first >= u'a' && first <= u'z' ? int(first - u'a') : -1;
}

} // namespace lirra

#pragma once
// Which sentence a hard mark or a kept score belongs to, in the side files beside a course or a
// text library. A sentence is the same while its lesson, its start, its end and its text are:
// an edit of its bounds or of its text (a split, a merge, a moved boundary) makes another
// sentence, so what was kept for the old one never attaches to the new one.

#include <QHashFunctions>
#include <QString>

namespace lirra {

struct SentenceKey {
    QString lesson; // the lesson's source: a course's header label, a library's lesson caption
    QString start;  // the start as the data file stores it (tenths as text, or "mmm:sst")
    QString end;    // the start of the sentence that follows in the lesson, "" for the last
    QString text;   // the sentence's text as stored ("" where the file keeps none per sentence)

    friend bool operator==(const SentenceKey &, const SentenceKey &) = default;
};

inline size_t qHash(const SentenceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.lesson, key.start, key.end, key.text);
}

} // namespace lirra

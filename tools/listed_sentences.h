#pragma once
// The sentences of a course or a text library by the keys their side files use.

#include "core/practice/sentence_key.h"

#include <QHash>
#include <QString>

namespace lirra::tool {

struct ListedSentence {
    QString lesson;
    QString text;
};

// The sentences of a course (lesson name, English part) or a library (.lrt: lesson caption, no
// text) by their keys; false (message printed) when the file cannot be read.
bool listSentences(const QString &path, QHash<SentenceKey, ListedSentence> *sentences);

} // namespace lirra::tool

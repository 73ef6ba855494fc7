#pragma once
// A lookup table over DictionarySections that answers exactly as findEntry() searches: for every
// line, each headword that the search could match at that line (the line's text before each run
// of three spaces), lower-cased, maps to the first line where it occurs.

#include "core/dictionary/dictionary_sections.h"

#include <QHash>

namespace lirra {

class DictionaryIndex {
public:
    DictionaryIndex() = default;
    explicit DictionaryIndex(const DictionarySections &sections);

    // As findEntry(sections, word). A word holding CR LF has no entry.
    QString findEntry(QStringView word) const;

    bool isEmpty() const { return m_entryCount == 0; }
    qsizetype entryCount() const { return m_entryCount; }

private:
    QString lineOf(int section, QStringView headword) const;

    std::array<QHash<QString, QString>, 26> m_lines;
    qsizetype m_entryCount = 0;
};

} // namespace lirra

/*
 * Answers dictionary lookups in two ways that give the same results. The free findEntry scans a
 * section's text for CR LF + headword + three spaces. DictionaryIndex instead stores, ahead of
 * time, every headword that scan could hit, in one hash per section keyed by case-folded text.
 * Both try the whole word first and then its shortenings through firstOfShortenings, so longer
 * candidates win.
 */
#include "core/dictionary/dictionary_index.h"

#include "core/dictionary/pointed_word.h"

namespace lirra {

namespace {

const QString LineBreak = QStringLiteral("\r\n");
const QString ThreeSpaces = QStringLiteral("   ");

// Shortenings: the whole word, then 1 … MaxShortenings characters fewer, keeping at least one.
template <typename Find>
QString firstOfShortenings(QStringView word, Find find)
{
    // The cut is capped at the word length minus one, so a candidate is never empty. For example,
    // a 3-letter word tries cuts 0, 1 and 2 only.
    const qsizetype most = std::min<qsizetype>(MaxShortenings, word.size() - 1);
    for (qsizetype cut = 0; cut <= most; ++cut) {
        QString line = find(word.first(word.size() - cut));
        if (!line.isNull())
            return line;
    }
    return {};
}

} // namespace

QString findEntry(const DictionarySections &sections, QStringView word)
{
    const int section = dictionarySectionOf(word);
    if (section < 0)
        return {};
    const QString &text = sections[size_t(section)];
    return firstOfShortenings(word, [&](QStringView headword) -> QString {
        const QString needle = LineBreak + headword.toString() + ThreeSpaces;
        const qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        // start skips the CR LF. The end search begins past the headword and its three spaces, so
        // the line runs to the next break or to the end of the section.
        const qsizetype start = at + 2;
        qsizetype end = text.indexOf(LineBreak, start + headword.size() + 3);
        if (end < 0)
            end = text.size();
        return text.mid(start, end - start);
    });
}

DictionaryIndex::DictionaryIndex(const DictionarySections &sections)
{
    for (size_t section = 0; section < sections.size(); ++section) {
        const QString &text = sections[section];
        QHash<QString, QString> &lines = m_lines[section];
        // The section opens with CR LF, so each line starts two characters after a break, and the
        // last line may lack a closing break.
        qsizetype start = text.indexOf(LineBreak);
        while (start >= 0) {
            start += 2;
            qsizetype end = text.indexOf(LineBreak, start);
            const qsizetype lineEnd = end < 0 ? text.size() : end;
            const QStringView line = QStringView(text).mid(start, lineEnd - start);
            // Every run of three spaces in the line ends a headword the search would match here.
            QString wholeLine;
            for (qsizetype gap = line.indexOf(ThreeSpaces); gap >= 0; gap = line.indexOf(ThreeSpaces, gap + 1)) {
                QString key = line.first(gap).toString().toCaseFolded();
                // Keys already present are skipped, so the earliest line holding a headword wins,
                // just as indexOf searching from the start would find it.
                if (lines.contains(key))
                    continue;
                // The line is copied only once and shared by all its keys.
                if (wholeLine.isNull())
                    wholeLine = line.toString();
                lines.insert(std::move(key), wholeLine);
                ++m_entryCount;
            }
            start = end;
        }
    }
}

QString DictionaryIndex::lineOf(int section, QStringView headword) const
{
    // Keys always come from within a single line, so a headword holding CR LF is answered empty
    // straight away.
    if (headword.contains(LineBreak))
        return {};
    return m_lines[size_t(section)].value(headword.toString().toCaseFolded());
}

QString DictionaryIndex::findEntry(QStringView word) const
{
    const int section = dictionarySectionOf(word);
    if (section < 0)
        return {};
    return firstOfShortenings(word, [&](QStringView headword) { return lineOf(section, headword); });
}

} // namespace lirra

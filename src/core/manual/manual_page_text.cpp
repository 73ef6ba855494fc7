/*
 * Prepares manual page text for display and search. It fills in {{name}} facts, takes the first
 * level-one heading as the title, and flattens Markdown into plain lines. The search ranks pages
 * by whether a query word appears in the title. Search works only on the flattened lines, so link
 * targets and formatting marks never produce a match.
 */
#include "core/manual/manual_page_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace lirra {

namespace {

constexpr qsizetype ExcerptRadius = 30;

// A line as a reader sees it: heading, list and table marks, emphasis and link targets gone.
QString plainLine(const QString &line)
{
    QString plain = line;
    // Links are reduced to their visible text first. For example, "[keys](keys.md)" becomes
    // "keys".
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    plain.replace(link, QStringLiteral("\\1"));
    // Replaces *, ` and | anywhere, plus a leading heading, bullet or "1." marker, with a blank.
    // simplified() then collapses the blanks, so "## See **keys**" becomes "See keys".
    static const QRegularExpression marks(QStringLiteral("[*`|]|^\\s*(#+|[-+]|\\d+\\.)\\s+"));
    plain.replace(marks, QStringLiteral(" "));
    return plain.simplified();
}

QString excerptAround(const QString &line, const QString &word)
{
    // Callers pass only lines that contain the word, so at is never -1 here.
    const qsizetype at = line.indexOf(word, 0, Qt::CaseInsensitive);
    const qsizetype from = std::max<qsizetype>(0, at - ExcerptRadius);
    const qsizetype to = std::min(line.size(), at + word.size() + ExcerptRadius);
    QString excerpt = line.mid(from, to - from);
    // An ellipsis marks each side where the line was cut.
    if (from > 0)
        excerpt.prepend(QStringLiteral("…"));
    if (to < line.size())
        excerpt.append(QStringLiteral("…"));
    return excerpt;
}

} // namespace

QString fillManualFacts(const QString &text, const ManualFacts &facts)
{
    QString filled = text;
    const std::pair<const char *, const QString *> names[] = {
        {"{{version}}", &facts.version},       {"{{data}}", &facts.dataFolder},
        {"{{config}}", &facts.configFolder},   {"{{cache}}", &facts.cacheFolder},
        {"{{manual}}", &facts.manualFolder},   {"{{dict}}", &facts.dictionaryFolder},
    };
    // Replacement is case-sensitive, so "{{Version}}" stays as written.
    for (const auto &[name, value] : names)
        filled.replace(QLatin1String(name), *value);
    return filled;
}

QString manualPageTitle(const QString &text, const QString &fallback)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // "## x" does not start with "# ", so lower-level headings are passed over.
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return fallback;
}

QList<ManualSearchHit> searchManual(const QList<ManualPageText> &pages, const QString &query)
{
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<ManualSearchHit> inTitle;
    QList<ManualSearchHit> inText;
    if (words.isEmpty())
        return {};
    for (const ManualPageText &page : pages) {
        QStringList lines;
        for (const QString &line : page.text.split(QLatin1Char('\n')))
            lines << plainLine(line);
        const QString plain = page.title + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
        // Every word must appear somewhere in the title or the flattened text, not necessarily on
        // one line.
        bool all = true;
        for (const QString &word : words)
            all = all && plain.contains(word, Qt::CaseInsensitive);
        if (!all)
            continue;
        ManualSearchHit hit{page.file, page.title, {}};
        // The excerpt looks only at the text lines. A first word found only in the title leaves
        // the excerpt empty.
        for (const QString &line : lines) {
            if (line.contains(words.first(), Qt::CaseInsensitive)) {
                hit.excerpt = excerptAround(line, words.first());
                break;
            }
        }
        // One title match among the words is enough to rank the page first.
        bool titled = false;
        for (const QString &word : words)
            titled = titled || page.title.contains(word, Qt::CaseInsensitive);
        (titled ? inTitle : inText) << hit;
    }
    return inTitle + inText;
}

} // namespace lirra

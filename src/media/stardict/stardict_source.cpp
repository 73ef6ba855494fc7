/*
 * Provides dictionary text grouped by the first letter of each headword, read from every StarDict
 * book under a list of folders. dictionaries() scans the folders in order. The first section()
 * call runs loadAll(), which reads each book and appends "headword   article" lines to one of 26
 * strings cached in m_sections. Books that fail to read are noted in m_problems and skipped, and
 * later calls reuse the cache.
 */
#include "media/stardict/stardict_source.h"

#include "core/common/app_paths.h"
#include "media/stardict/stardict_book.h"

#include <QDir>
#include <QDirIterator>
#include <QProcessEnvironment>

namespace lirra {

namespace {

// Each section starts with this and each entry ends with it, so every entry line has CRLF on both
// sides.
const QString LineBreak = QStringLiteral("\r\n");

// Headwords may hold line breaks. They are flattened so each entry stays on one line.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QStringList StarDictSource::defaultFolders(const AppPaths &paths)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = QDir::homePath();
    QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
    // An unset or empty XDG_DATA_HOME falls back to ~/.local/share, as the XDG base directory rule
    // does.
    if (dataHome.isEmpty())
        dataHome = home + QStringLiteral("/.local/share");
    return {QDir(paths.dataFolder()).filePath(QStringLiteral("dict")), dataHome + QStringLiteral("/stardict/dic"),
            home + QStringLiteral("/.stardict/dic"), QStringLiteral("/usr/share/stardict/dic")};
}

StarDictSource::StarDictSource(QStringList folders) : m_folders(std::move(folders)) {}

QStringList StarDictSource::dictionaries() const
{
    QStringList found;
    for (const QString &folder : m_folders) {
        QStringList here;
        QDirIterator it(folder, {QStringLiteral("*.ifo")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            stardict::BookPaths paths;
            if (stardict::findBookFiles(path, &paths))
                here.append(path);
        }
        // Sorting within each folder keeps the folder order as the outer precedence.
        here.sort();
        found += here;
    }
    return found;
}

bool StarDictSource::isInstalled() const
{
    return !dictionaries().isEmpty();
}

QString StarDictSource::section(int letter)
{
    if (!m_sections)
        loadAll();
    // Letters outside 0..25 get an empty section, only the line break.
    if (letter < 0 || letter >= 26)
        return LineBreak;
    return (*m_sections)[size_t(letter)];
}

void StarDictSource::loadAll()
{
    std::array<QString, 26> sections;
    for (QString &s : sections)
        s = LineBreak;
    m_problems.clear();
    for (const QString &ifo : dictionaries()) {
        stardict::BookPaths paths;
        // Called again to get the companion paths, which dictionaries() has already found to
        // exist.
        stardict::findBookFiles(ifo, &paths);
        QList<stardict::BookEntry> entries;
        QString error;
        if (!stardict::readBookFiles(paths, &entries, &error)) {
            m_problems.append(ifo + QStringLiteral(": ") + error);
            continue;
        }
        for (const stardict::BookEntry &e : std::as_const(entries)) {
            const QString headword = oneLine(e.headword);
            // Only ASCII a to z after lowercasing pick a section. A headword starting with a digit
            // or an accented letter is left out.
            const char16_t first = headword.isEmpty() ? 0 : headword.front().toLower().unicode();
            if (first < u'a' || first > u'z')
                continue;
            // Entries are appended in dictionary order, so when several books hold a headword, the
            // earlier book's line comes first.
            QString &s = sections[size_t(first - u'a')];
            s += headword;
            s += QStringLiteral("   ");
            s += e.article;
            s += LineBreak;
        }
    }
    // The cache is set even when every book failed, so a failed load is not retried on later
    // calls.
    m_sections = std::move(sections);
}

} // namespace lirra

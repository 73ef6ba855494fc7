/*
 * Derives the program's data, cache and config folders from an environment, builds every fixed
 * file and folder path from those three roots by plain string joining, and maps paths stored in
 * data files onto files that exist under the data folder. fromEnvironment is the usual way in,
 * while the constructor takes the three folders as given, so a caller can point every path
 * anywhere. Only resolveStoredPath and ensureFolders touch the file system; the other path methods
 * just join strings.
 */
#include "core/common/app_paths.h"

#include <QDir>
#include <QFileInfo>

namespace lirra {

namespace {
// Returns <variable>/lirra when the variable holds an absolute path, else ~/<homeRelative>/lirra;
// for example XDG_CACHE_HOME set to the relative "cache" falls back to ~/.cache/lirra.
QString xdgFolder(const QProcessEnvironment &env, const char *variable, const char *homeRelative)
{
    const QString value = env.value(QString::fromLatin1(variable));
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir(value).filePath(QStringLiteral("lirra"));
    return QDir(QDir::homePath()).filePath(QString::fromLatin1(homeRelative) + QStringLiteral("/lirra"));
}
} // namespace

AppPaths AppPaths::fromEnvironment(const QProcessEnvironment &env)
{
    // LIRRA_HOME is taken as given, even when relative; the absolutePath and cleanPath below then
    // anchor it to the current directory.
    QString data = env.value(QStringLiteral("LIRRA_HOME"));
    if (data.isEmpty())
        data = xdgFolder(env, "XDG_DATA_HOME", ".local/share");
    return AppPaths(QDir::cleanPath(QDir(data).absolutePath()),
                    xdgFolder(env, "XDG_CACHE_HOME", ".cache"),
                    xdgFolder(env, "XDG_CONFIG_HOME", ".config"));
}

AppPaths::AppPaths(QString dataFolder, QString cacheFolder, QString configFolder)
    : m_data(std::move(dataFolder)), m_cache(std::move(cacheFolder)), m_config(std::move(configFolder))
{
}

QString AppPaths::libraryFolder() const { return m_data + QStringLiteral("/reallrt"); }
QString AppPaths::defaultLibraryPath() const { return libraryFolder() + QStringLiteral("/real.lrt"); }
QString AppPaths::courseFolder() const { return m_data + QStringLiteral("/yinfile"); }
QString AppPaths::courseFilePath(const QString &courseName) const
{
    return courseFolder() + QLatin1Char('/') + courseName + QStringLiteral(".yin");
}
QString AppPaths::courseMediaFolder(const QString &courseName) const
{
    return m_data + QLatin1Char('/') + courseName;
}
QString AppPaths::exportCoursePath() const { return courseFilePath(QStringLiteral("media")); }
QString AppPaths::planFilePath(const QString &courseName) const
{
    return courseMediaFolder(courseName) + QStringLiteral("/fuduplan.ini");
}
QString AppPaths::mediaFolder() const { return m_data + QStringLiteral("/media"); }
QString AppPaths::studyLogPath() const { return m_data + QStringLiteral("/study.log"); }
QString AppPaths::repeaterScratchWav() const { return m_cache + QStringLiteral("/mp3file.wav"); }
QString AppPaths::learnerScratchWav() const { return m_cache + QStringLiteral("/mp3towavfile.wav"); }
QString AppPaths::recorderWav() const { return m_cache + QStringLiteral("/recorder.wav"); }
QString AppPaths::attachmentFolder() const { return m_cache + QStringLiteral("/attachments"); }
QString AppPaths::instanceLockFolder() const { return m_cache; }

QString AppPaths::resolveStoredPath(const QString &storedPath) const
{
    // An empty stored path resolves to empty without touching the file system.
    if (storedPath.isEmpty())
        return {};
    if (QFileInfo(storedPath).isFile())
        return storedPath;
    // Trace for "H:\real\media\a.mp3": backslashes become "/", "H:" is dropped, the parts are
    // real, media, a.mp3, and the candidates <data>/real/media/a.mp3, <data>/media/a.mp3 and
    // <data>/a.mp3 are tried longest first.
    QString normalised = storedPath;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Drop a drive letter ("H:") and split into components.
    if (normalised.size() >= 2 && normalised[1] == QLatin1Char(':'))
        normalised = normalised.mid(2);
    const QStringList parts = normalised.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype first = 0; first < parts.size(); ++first) {
        const QStringList tail = parts.mid(first);
        // A tail holding ".." anywhere is skipped, but the shorter tails after that component are
        // still tried.
        if (tail.contains(QStringLiteral("..")))
            continue; // a stored path never leads out of the data folder
        const QString candidate = m_data + QLatin1Char('/') + tail.join(QLatin1Char('/'));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // Last resort is the bare file name in the media folder; a final ".." is refused so this
    // lookup stays inside it.
    if (!parts.isEmpty() && parts.last() != QLatin1String("..")) {
        const QString inMedia = mediaFolder() + QLatin1Char('/') + parts.last();
        if (QFileInfo(inMedia).isFile())
            return inMedia;
    }
    return {};
}

bool AppPaths::ensureFolders() const
{
    QDir dir;
    // Stops at the first mkpath that fails, so later folders are not attempted; the data folder
    // itself comes into being as the parent of reallrt/.
    return dir.mkpath(libraryFolder()) && dir.mkpath(courseFolder()) && dir.mkpath(mediaFolder())
           && dir.mkpath(m_cache);
}

} // namespace lirra

/*
 * Guards and performs whole-file reads and writes: saveTargetProblem vets a target before
 * writeFileAtomically hands it to QSaveFile, which writes a temporary file and renames it over the
 * target only on commit, and readWholeFile checks the file's type and size before reading
 * anything.
 */
#include "core/common/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace lirra {

QString saveTargetProblem(const QString &path)
{
    const QFileInfo info(path);
    // A missing path passes; QFileInfo follows symbolic links, so a link to a regular file passes
    // too.
    if (info.exists() && !info.isFile())
        return QStringLiteral("not a regular file");
    return {};
}

bool isSameFile(const QString &a, const QString &b)
{
    // Compares device and inode numbers from stat, which follows links; either stat failing, as
    // for a missing file, gives false.
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
           && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    if (const QString problem = saveTargetProblem(path); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A short write cancels the save, so no partial file is renamed over the target.
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray *bytes, QString *error, qint64 maxBytes)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error)
            *error = info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The size is checked after opening but before readAll, so an oversized file is refused
    // without allocating its contents.
    if (file.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("file too large");
        return false;
    }
    *bytes = file.readAll();
    // readAll can stop early on a read error; the device error tells that apart from a file that
    // is simply short.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace lirra

/*
 * Copies a demo tree of files into the data folder without overwriting the user's own files, and
 * keeps in a marker file, one relative path per line, each path already handled. A file is copied
 * when its target is absent and unmarked, or when the target equals a known replaceable version
 * byte for byte; a present file that differs is left alone and marked, and a marked path whose
 * file was deleted is not copied again. The marker is rewritten only when its set changed.
 */
#include "core/common/demo_tree_copy.h"

#include "core/common/atomic_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace lirra {

namespace {

// Cap on every demo file and marker read, 64 MiB.
constexpr qint64 LargestDemoFile = qint64(64) << 20;

QSet<QString> readMarker(const QString &path)
{
    QByteArray bytes;
    QSet<QString> paths;
    // A missing or unreadable marker reads as empty, so every path counts as never copied.
    if (!readWholeFile(path, &bytes, nullptr, LargestDemoFile))
        return paths;
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty())
            paths.insert(QString::fromUtf8(line));
    }
    return paths;
}

QByteArray markerBytes(const QSet<QString> &paths)
{
    // Sorting makes the marker's contents independent of QSet order.
    QStringList sorted(paths.begin(), paths.end());
    sorted.sort();
    QByteArray bytes;
    for (const QString &p : sorted)
        bytes += p.toUtf8() + '\n';
    return bytes;
}

} // namespace

QString demoMarkerFileName()
{
    return QStringLiteral(".demo-copied");
}

DemoCopyReport copyDemoTree(const QString &demoFolder, const QString &dataFolder,
                            const QHash<QString, QByteArray> &replaceable)
{
    DemoCopyReport report;
    QStringList files;
    const QDir demo(demoFolder);
    // QDir::Hidden also picks up the tree's dot-files.
    QDirIterator it(demoFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(demo.relativeFilePath(it.next()));
    // An empty or missing demo folder leaves treeFound false and touches nothing, the marker
    // included.
    if (files.isEmpty())
        return report;
    report.treeFound = true;
    files.sort();

    const QString markerPath = dataFolder + QLatin1Char('/') + demoMarkerFileName();
    QSet<QString> marked = readMarker(markerPath);
    const QSet<QString> markedBefore = marked;
    for (const QString &relative : files) {
        const QString target = dataFolder + QLatin1Char('/') + relative;
        const QFileInfo targetInfo(target);
        bool replace = false;
        // isSymLink also catches a dangling link, which exists() reports as absent; such a link is
        // not a file, so it is marked and kept rather than written through.
        if (targetInfo.exists() || targetInfo.isSymLink()) {
            QByteArray present;
            const auto known = replaceable.constFind(relative);
            // Sizes are compared first, so only a same-size target is read and compared byte for
            // byte.
            replace = known != replaceable.constEnd() && targetInfo.isFile() && targetInfo.size() == known->size()
                      && readWholeFile(target, &present, nullptr, LargestDemoFile) && present == *known;
            if (!replace) {
                marked.insert(relative); // the user's own file stays
                continue;
            }
        } else if (marked.contains(relative)) {
            continue; // copied once and deleted since
        }
        QByteArray bytes;
        QString why;
        if (!readWholeFile(demo.filePath(relative), &bytes, &why, LargestDemoFile)
            || !QDir().mkpath(targetInfo.absolutePath())
            || !writeFileAtomically(target, bytes, &why)) {
            // A failed mkpath is the only step that leaves why empty, hence the fallback text.
            report.failed.append(QStringLiteral("%1: %2").arg(relative, why.isEmpty() ? QStringLiteral("cannot make its folder") : why));
            continue;
        }
        marked.insert(relative);
        report.copied.append(relative);
    }
    // A failure to write the marker is reported like a file failure; the copies already made stay.
    if (marked != markedBefore) {
        QString why;
        if (!writeFileAtomically(markerPath, markerBytes(marked), &why))
            report.failed.append(QStringLiteral("%1: %2").arg(demoMarkerFileName(), why));
    }
    return report;
}

} // namespace lirra

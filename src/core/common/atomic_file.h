#pragma once
// Whole-file reads and atomic whole-file writes for the data files.

#include <QByteArray>
#include <QString>

namespace lirra {

// Read limits, far beyond any real file of each kind, so that a hostile file cannot make a reader
// allocate without bound.
// Text libraries and courses: a real one is a few megabytes.
inline constexpr qint64 MaxDataFileBytes = qint64(1) << 30;
// Plan files and files embedded into a lesson text: a real one is a few kilobytes or megabytes.
inline constexpr qint64 MaxSmallFileBytes = qint64(64) << 20;
// Stand-alone RTF files given to the tool.
inline constexpr qint64 MaxRtfFileBytes = qint64(256) << 20;

// Empty when path may be replaced by a save: it does not exist, or it is a regular file (also
// through a symbolic link). Otherwise why not: a directory, device or FIFO is never replaced by
// a regular file.
QString saveTargetProblem(const QString &path);

// True when both paths name the same existing file, also through another spelling, a symbolic
// link or a hard link.
bool isSameFile(const QString &a, const QString &b);

// Writes bytes to a temporary file beside path, flushes it and renames it over path, so a failure
// at any point leaves the previous file as it was. Refuses a path that saveTargetProblem()
// refuses. Returns false (and the reason in *error) on failure.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads the whole file. Refuses a path that is missing ("no such file") or not a regular file
// ("not a regular file"), and files larger than maxBytes ("file too large").
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error = nullptr,
                   qint64 maxBytes = MaxDataFileBytes);

} // namespace lirra

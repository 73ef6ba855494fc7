#pragma once
// Whole-file reads and atomic whole-file writes for the data files.

#include <QByteArray>
#include <QString>

namespace lirra {

// Writes bytes to a temporary file beside path, flushes it and renames it over path, so a failure
// at any point leaves the previous file as it was. Returns false (and the reason in *error) on
// failure.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads the whole file. Refuses files larger than maxBytes (the reason in *error).
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error = nullptr,
                   qint64 maxBytes = qint64(1) << 31);

} // namespace lirra

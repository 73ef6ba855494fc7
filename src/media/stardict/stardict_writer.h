#pragma once
// Writes a StarDict dictionary (.ifo, .idx, .dict or .dict.dz) from (headword, article) pairs:
// the .idx in StarDict's order (ASCII case-insensitive, then byte order), idxfilesize exact.

#include <QByteArray>
#include <QList>
#include <QString>

namespace lirra::stardict {

struct WriterEntry {
    QString headword;
    QString article; // plain text
};

struct WriterOptions {
    QString bookName;
    QString description;        // one line
    QString date;               // e.g. "2026.12.16"
    bool sameTypeSequence = true; // "m": articles without type bytes
    bool offsets64 = false;     // version 3.0.0 with 64-bit offsets
    bool gzipDict = false;      // .dict.dz instead of .dict
};

struct WrittenBook {
    QByteArray ifo, idx, dict;
};

// StarDict's headword order: ASCII letters compared without case first, then the bytes.
bool stardictLess(const QByteArray &a, const QByteArray &b);

WrittenBook writeBook(QList<WriterEntry> entries, const WriterOptions &options);

// Writes baseName.ifo, .idx and .dict(.dz) into folder, each atomically; on a failure the files
// already written are removed again. Returns false with a reason.
bool saveBook(const WrittenBook &book, const QString &folder, const QString &baseName, bool gzipDict,
              QString *error);

} // namespace lirra::stardict

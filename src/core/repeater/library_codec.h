#pragma once
// The text library file (.lrt), byte for byte. Little-endian, no header:
//   int32 nodeCount N; int32 savedTextLength[N]; int32 spareLong[N]; N node records, each
//   int16 expanded, int16 relativeIndex, int16 relation,
//   int16 dims (1), int32 count C, int32 lowerBound (0), C caption bytes,
//   int16 dims (1), int32 count T, int32 lowerBound (0), T richText bytes.

#include "core/repeater/node_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lirra {

struct LibraryContent {
    QList<qint32> savedTextLength; // written back unchanged; 0 for nodes the program creates
    QList<qint32> spareLong;       // likewise
    QList<NodeRecord> nodes;       // tree pre-order

    qsizetype nodeCount() const { return nodes.size(); }
    friend bool operator==(const LibraryContent &, const LibraryContent &) = default;
};

// Decodes a whole file. Fails (false, reason in *error, *out untouched) on a node count below 1,
// any count or length larger than the bytes that remain, a negative count, a dimension count
// other than 1 or a lower bound other than 0. Bytes after the last record are ignored. Nothing
// is allocated from a count before it has been checked against the remaining bytes.
bool decodeLibrary(const QByteArray &bytes, LibraryContent *out, QString *error);

// The exact bytes of the file. The content must have at least one node and parallel arrays.
QByteArray encodeLibrary(const LibraryContent &content);

// The 952 bytes of a new library (a lesson "H:\real\media\第60课.mp3" with one mark "000:000").
QByteArray libraryTemplate();

} // namespace lirra

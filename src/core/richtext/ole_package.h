#pragma once
// The OLE 1 stream of an embedded file ("Package" object) as RTF carries it in {\*\objdata}.
//
// Layout (little-endian): version 0x0501, format 2 (embedded), class name, topic and item as
// length-prefixed ANSI strings, the native data size and the native data; then an empty
// presentation (version 0x0501, format 0). The native data of a package is: 2, the file's label
// and its source path as NUL-terminated strings, 0x00030000, the length and text of a temporary
// path (NUL-terminated), the file's byte count and bytes. Names are written in code page 936.

#include <QByteArray>
#include <QString>

namespace lirra {

QByteArray makeOlePackage(const QString &fileName, const QByteArray &fileData);

// Reads a package stream; false (outputs untouched) when bytes are not one. Every length is
// checked against the bytes that remain.
bool parseOlePackage(const QByteArray &bytes, QString *fileName, QByteArray *fileData);

} // namespace lirra

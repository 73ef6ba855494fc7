#pragma once
// gzip streams (RFC 1952) through zlib: StarDict's .idx.gz and .dict.dz (dictzip is gzip with an
// extra header field, which a whole-stream read ignores).

#include <QByteArray>
#include <QString>

namespace lirra::stardict {

// Inflates a whole gzip stream (several members are read one after the other). Fails with a
// reason when the bytes are no gzip, are cut short, are followed by other bytes, or would
// inflate to more than maxBytes.
bool inflateGzip(const QByteArray &gzip, qint64 maxBytes, QByteArray *out, QString *error);

// One gzip member holding bytes (for writers and tests).
QByteArray deflateGzip(const QByteArray &bytes);

} // namespace lirra::stardict

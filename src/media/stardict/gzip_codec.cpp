/*
 * Wraps zlib's gzip mode for whole streams held in memory. inflateGzip() feeds the input in pieces
 * through a 64 KiB stack buffer. It checks the size cap before appending each pass, steps across
 * concatenated members with inflateReset, and clears out on any failure. deflateGzip() compresses
 * in a single Z_FINISH call into a buffer sized by deflateBound.
 */
#include "media/stardict/gzip_codec.h"

#include <zlib.h>

#include <algorithm>

namespace lirra::stardict {

bool inflateGzip(const QByteArray &gzip, qint64 maxBytes, QByteArray *out, QString *error)
{
    out->clear();
    // 18 bytes is the smallest gzip member, a 10-byte header plus an 8-byte trailer, and 1f 8b is
    // the gzip magic.
    if (gzip.size() < 18 || uchar(gzip[0]) != 0x1f || uchar(gzip[1]) != 0x8b) {
        *error = QStringLiteral("not a gzip stream");
        return false;
    }
    z_stream z{};
    // 16 + MAX_WBITS makes zlib expect and check a gzip header and trailer instead of a zlib
    // wrapper.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        *error = QStringLiteral("zlib cannot start");
        return false;
    }
    const auto *next = reinterpret_cast<const Bytef *>(gzip.constData());
    qint64 remaining = gzip.size();
    char buffer[64 * 1024];
    bool ok = false;
    for (;;) {
        // avail_in is an unsigned int, so input is offered at most 1 GiB at a time. The unconsumed
        // rest is offered again on the next pass.
        const uInt chunk = uInt(std::min<qint64>(remaining, 1 << 30));
        z.next_in = const_cast<Bytef *>(next);
        z.avail_in = chunk;
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - z.avail_out);
        const qsizetype consumed = qsizetype(chunk - z.avail_in);
        next += consumed;
        remaining -= consumed;
        // The cap is checked before appending, so out never holds more than maxBytes.
        if (out->size() + produced > maxBytes) {
            *error = QStringLiteral("inflates past %1 bytes").arg(maxBytes);
            break;
        }
        out->append(buffer, produced);
        if (rc == Z_STREAM_END) {
            if (remaining == 0) {
                ok = true;
                break;
            }
            // Another member follows.
            if (remaining < 2 || next[0] != 0x1f || next[1] != 0x8b) {
                *error = QStringLiteral("bytes after the gzip stream");
                break;
            }
            // Resets the inflater so the next member's header is parsed from the bytes at next.
            inflateReset(&z);
            continue;
        }
        // Z_BUF_ERROR means no progress. With no input left and nothing produced, the stream ended
        // before its trailer.
        if (rc == Z_BUF_ERROR && remaining == 0 && produced == 0) {
            *error = QStringLiteral("gzip stream cut short");
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            *error = QStringLiteral("broken gzip stream");
            break;
        }
    }
    inflateEnd(&z);
    if (!ok)
        out->clear();
    return ok;
}

QByteArray deflateGzip(const QByteArray &bytes)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest compressed size for this input, so one Z_FINISH pass fits,
    // with 32 bytes of slack on top.
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size())) + 32), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Trims the buffer to what deflate actually wrote.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace lirra::stardict

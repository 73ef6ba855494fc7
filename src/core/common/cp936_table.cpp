/*
 * Builds, once per process on the first call to instance(), a two-way lookup of code page 936 by
 * asking iconv about every code unit and every lead/trail byte pair, then answers isDoubleByte,
 * bytesOf and decode from those arrays without calling iconv again. When either iconv handle
 * cannot be opened both arrays stay zero, so every unit counts as single-byte and decode fails on
 * any byte from 0x80 up.
 */
#include "core/common/cp936_table.h"

#include <QtEndian>

#include <iconv.h>
#include <memory>

namespace lirra {

const Cp936Table &Cp936Table::instance()
{
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static const std::unique_ptr<Cp936Table> table(new Cp936Table);
    return *table;
}

namespace {

// Converts one short piece; the number of bytes written to out, or -1 when iconv refuses it.
int convertOne(iconv_t cd, const char *in, size_t inBytes, char *out, size_t outBytes)
{
    char *inPtr = const_cast<char *>(in);
    char *outPtr = out;
    size_t outLeft = outBytes;
    const size_t r = iconv(cd, &inPtr, &inBytes, &outPtr, &outLeft);
    // Resets the converter state so each piece is converted on its own.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Also fails when iconv consumed only part of the input, so a piece that is not converted
    // whole counts as refused.
    return r == static_cast<size_t>(-1) || inBytes != 0 ? -1 : int(outBytes - outLeft);
}

} // namespace

Cp936Table::Cp936Table()
{
    const iconv_t failed = reinterpret_cast<iconv_t>(-1);
    const iconv_t encoder = iconv_open("GBK", "UTF-16LE");
    const iconv_t decoder = iconv_open("UTF-16LE", "GBK");
    if (encoder != failed && decoder != failed)
        fill(encoder, decoder);
    if (encoder != failed)
        iconv_close(encoder);
    if (decoder != failed)
        iconv_close(decoder);
}

void Cp936Table::fill(void *encoder, void *decoder)
{
    for (uint code = 0x80; code < 0x10000; ++code) {
        // Surrogate units are skipped and keep 0 in m_encode.
        if (code >= 0xD800 && code < 0xE000)
            continue;
        const char16_t unit = qToLittleEndian(static_cast<char16_t>(code));
        uchar out[8];
        const int n = convertOne(static_cast<iconv_t>(encoder), reinterpret_cast<const char *>(&unit), 2,
                                 reinterpret_cast<char *>(out), sizeof out);
        // A one-byte form is stored as that byte and a two-byte form as lead << 8 | trail; any
        // other result leaves 0.
        if (n == 1)
            m_encode[code] = out[0];
        else if (n == 2)
            m_encode[code] = static_cast<quint16>((out[0] << 8) | out[1]);
    }
    // Tries every lead 0x81–0xFE with every trail 0x40–0xFE; only a pair that decodes to exactly
    // one UTF-16 unit is recorded.
    for (uint lead = 0x81; lead <= 0xFE; ++lead) {
        for (uint trail = 0x40; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            uchar out[8];
            if (convertOne(static_cast<iconv_t>(decoder), pair, 2, reinterpret_cast<char *>(out), sizeof out) == 2)
                m_decode[(lead << 8) | trail] = qFromLittleEndian<char16_t>(out);
        }
    }
}

bool Cp936Table::decode(const QByteArray &bytes, QString *text) const
{
    // The output never has more units than the input has bytes, so it is allocated at bytes.size()
    // and truncated to n at the end.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    const auto *src = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (src[i] < 0x80) {
            dst[n++] = QChar(src[i]);
            continue;
        }
        // A lead byte in the last position has no trail byte, so the whole decode fails.
        if (i + 1 >= size)
            return false;
        const char16_t c = m_decode[(src[i] << 8) | src[i + 1]];
        // Zero means the pair was never recorded as a character.
        if (c == 0)
            return false;
        dst[n++] = QChar(c);
        ++i;
    }
    out.truncate(n);
    *text = std::move(out);
    return true;
}

} // namespace lirra

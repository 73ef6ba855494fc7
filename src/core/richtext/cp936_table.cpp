/*
 * Builds code page 936 encode and decode tables once, on the first call to instance(). It converts
 * every double-byte code unit through toCp936 and keeps only pairs that decode back to the same
 * unit. decode then looks up each byte pair directly instead of calling the converter.
 */
#include "core/richtext/cp936_table.h"

#include "core/common/code_page.h"

#include <memory>

namespace lirra {

const Cp936Table &Cp936Table::instance()
{
    static const std::unique_ptr<Cp936Table> table(new Cp936Table);
    return *table;
}

Cp936Table::Cp936Table()
{
    QString units;
    for (uint u = 0x80; u < 0x10000; ++u) {
        if (isDoubleByte(QChar(static_cast<char16_t>(u))))
            units.append(QChar(static_cast<char16_t>(u)));
    }
    // All units are converted in one call. If the result is not exactly two bytes per unit, the
    // slices would not line up, so each unit is converted alone instead.
    const QByteArray bytes = toCp936(units);
    const bool evenlyTwo = bytes.size() == 2 * units.size();
    for (qsizetype k = 0; k < units.size(); ++k) {
        const QStringView unit(&units.constData()[k], 1);
        const QByteArray pair = evenlyTwo ? bytes.mid(2 * k, 2) : toCp936(unit);
        if (pair.size() != 2 || fromCp936(pair) != unit)
            continue;
        const auto code = static_cast<quint16>((uchar(pair[0]) << 8) | uchar(pair[1]));
        m_encode[unit[0].unicode()] = code;
        m_decode[code] = unit[0].unicode();
    }
}

bool Cp936Table::decode(const QByteArray &bytes, QString *text) const
{
    // Each input byte yields at most one unit, so the byte count bounds the output length.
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
        // A lead byte with no trail byte, or a pair the table lacks (0), fails the whole decode.
        if (i + 1 >= size)
            return false;
        const char16_t c = m_decode[(src[i] << 8) | src[i + 1]];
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

#pragma once
// Code page 936 as one table, built once from iconv and read-only after: which code units are
// double-byte characters, and the two-byte form of each, for the RTF reader and writer, which
// convert many short pieces of text.

#include <QByteArray>
#include <QString>

#include <array>

namespace lirra {

class Cp936Table {
public:
    static const Cp936Table &instance();

    // True when the unit's code-page-936 form has its high bit set (see isDoubleByte).
    bool isDoubleByte(QChar c) const { return m_encode[c.unicode()] >= 0x80; }

    // The two bytes (lead << 8 | trail) of a code unit that code page 936 holds as two bytes and
    // decodes back to the same unit; 0 for every other unit.
    quint16 bytesOf(QChar c) const
    {
        const quint16 code = m_encode[c.unicode()];
        return code >= 0x100 && m_decode[code] == c.unicode() ? code : 0;
    }

    // Decodes bytes made of ASCII and two-byte characters; false (text untouched) when anything
    // else occurs, for the caller to use iconv.
    bool decode(const QByteArray &bytes, QString *text) const;

private:
    Cp936Table();
    void fill(void *encoder, void *decoder); // two iconv handles

    // By code unit: its code-page-936 form, one byte (below 0x100) or lead << 8 | trail; 0 for a
    // unit below 0x80 or one the code page cannot encode.
    std::array<quint16, 65536> m_encode{};
    // By lead << 8 | trail: the one code unit those bytes decode to; 0 when not a character.
    std::array<char16_t, 65536> m_decode{};
};

} // namespace lirra

#pragma once
// Table-driven code page 936 for the RTF reader and writer, which convert many short pieces of
// text: both tables are built once from iconv and are read-only after.

#include <QByteArray>
#include <QString>

#include <array>

namespace lirra {

class Cp936Table {
public:
    static const Cp936Table &instance();

    // The two bytes (lead << 8 | trail) of a code unit that code page 936 holds as two bytes and
    // decodes back to the same unit; 0 for every other unit.
    quint16 bytesOf(QChar c) const { return m_encode[c.unicode()]; }

    // Decodes bytes made of ASCII and two-byte characters; false (text untouched) when anything
    // else occurs, for the caller to use iconv.
    bool decode(const QByteArray &bytes, QString *text) const;

private:
    Cp936Table();

    std::array<quint16, 65536> m_encode{};
    std::array<char16_t, 65536> m_decode{}; // by lead << 8 | trail; 0 when not a character
};

} // namespace lirra

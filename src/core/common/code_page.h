#pragma once
// Code page 936 (GBK) and the UTF-16LE byte form that data files store texts in.

#include <QByteArray>
#include <QString>

namespace lirra {

// True when the UTF-16 code unit's code-page-936 form has its high bit set (a Chinese or other
// double-byte character). A code unit that code page 936 cannot encode becomes the single byte
// "?" and is therefore not double-byte; so are lone surrogates.
bool isDoubleByte(QChar c);

// Index of the first double-byte code unit of text, or -1.
qsizetype firstDoubleByteIndex(QStringView text);

// Text in a code page named as iconv names it ("GBK", "CP1252", "BIG5" …). Characters the code
// page cannot encode become "?"; undecodable bytes become U+FFFD. An unknown code page gives an
// empty result and sets *ok to false.
QByteArray encodeCodePage(QStringView text, const char *codePage, bool *ok = nullptr);
QString decodeCodePage(const QByteArray &bytes, const char *codePage, bool *ok = nullptr);

inline QByteArray toCp936(QStringView text) { return encodeCodePage(text, "GBK"); }
inline QString fromCp936(const QByteArray &bytes) { return decodeCodePage(bytes, "GBK"); }

// UTF-16LE code units, no terminator. An odd trailing byte is ignored when decoding.
QByteArray toUtf16Le(QStringView text);
QString fromUtf16Le(const QByteArray &bytes);

} // namespace lirra

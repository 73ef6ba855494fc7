#pragma once
// Code pages of RTF text: which code page a font's \fcharset selects, and iconv's name for it.

#include <QByteArray>

namespace lirra {

// The code page that text in a font of this \fcharset is written in. Charsets without a code page
// of their own (1 = default, 2 = symbol, unknown values) give documentCodePage.
int codePageOfCharset(int charset, int documentCodePage);

// iconv's name of a Windows code page ("GBK" for 936, "CP1252" for 1252 …).
QByteArray iconvNameOfCodePage(int codePage);

} // namespace lirra

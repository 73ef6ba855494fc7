/*
 * Two switch lookups: codePageOfCharset turns an RTF \fcharset number into a Windows code page,
 * and iconvNameOfCodePage turns a code page number into a name for iconv.
 */
#include "core/richtext/rtf_code_page.h"

namespace lirra {

// Only the listed charsets have a code page of their own; every other value, including -1 for "no
// \fcharset given", returns documentCodePage. For example, 134 gives 936.
int codePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

QByteArray iconvNameOfCodePage(int codePage)
{
    switch (codePage) {
    case 936: return "GBK";
    case 950: return "BIG5";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 65001: return "UTF-8";
    // Code pages not listed get "CP" plus their number, so 874 becomes "CP874".
    default: return "CP" + QByteArray::number(codePage);
    }
}

} // namespace lirra

/*
 * Converts between QString text and byte forms: through iconv for any named code page, with
 * replacements for bad input, and by hand for UTF-16LE. Each conversion opens its own iconv
 * handle, owned by IconvHandle so it is closed on every return, and feeds UTF-16LE into it or
 * reads UTF-16LE out of it, which is why toUtf16Le and fromUtf16Le sit beside encodeCodePage and
 * decodeCodePage. Double-byte questions go to the shared Cp936Table rather than to iconv.
 */
#include "core/common/code_page.h"

#include "core/common/cp936_table.h"

#include <QtEndian>

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace lirra {

namespace {

// Deleter for unique_ptr, so a handle opened here is closed when its owner goes out of scope.
struct IconvCloser {
    void operator()(void *cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openIconv(const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    // iconv_open signals failure with (iconv_t)-1, not null; mapping it to nullptr lets callers
    // test the handle as a boolean.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// One pass of iconv over input; on an unconvertible or invalid sequence, `onBad` appends a
// replacement and tells how many input bytes to skip.
template <typename OnBad>
QByteArray convert(iconv_t cd, const char *data, size_t size, OnBad onBad)
{
    QByteArray out;
    // The reserve guesses twice the input plus a little; the array still grows past that when
    // needed.
    out.reserve(static_cast<qsizetype>(size * 2 + 16));
    char *in = const_cast<char *>(data);
    size_t inLeft = size;
    std::array<char, 4096> buffer{};
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = buffer.size();
        // iconv advances in and inLeft past what it consumed and fills at most the 4096-byte
        // buffer; whatever it produced is appended before the result is inspected.
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled; the loop empties it and resumes where iconv
            // stopped.
            if (errno == E2BIG)
                continue;
            const size_t skip = onBad(out, in, inLeft);
            in += skip;
            inLeft -= skip;
            // Resets the conversion state after a skip so the next pass starts from the initial
            // state.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char *outPtr = buffer.data();
    size_t outLeft = buffer.size();
    // The final call with null input writes any pending shift sequence a stateful encoding still
    // owes.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
    return out;
}

} // namespace

bool isDoubleByte(QChar c)
{
    return Cp936Table::instance().isDoubleByte(c);
}

qsizetype firstDoubleByteIndex(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDoubleByte(text[i]))
            return i;
    }
    return -1;
}

QByteArray encodeCodePage(QStringView text, const char *codePage, bool *ok)
{
    IconvHandle cd = openIconv(codePage, "UTF-16LE");
    if (ok)
        *ok = cd != nullptr;
    if (!cd)
        return {};
    const QByteArray utf16 = toUtf16Le(text);
    return convert(static_cast<iconv_t>(cd.get()), utf16.constData(), static_cast<size_t>(utf16.size()),
                   [](QByteArray &out, const char *in, size_t left) -> size_t {
                       // One "?" replaces each character the target cannot take; a high unit in
                       // D800–DBFF followed by a low unit in DC00–DFFF is skipped as four bytes,
                       // so the pair yields one "?" rather than two.
                       out.append('?');
                       // Skip a whole surrogate pair as one character.
                       if (left >= 4) {
                           const auto unit = qFromLittleEndian<char16_t>(in);
                           if (unit >= 0xD800 && unit < 0xDC00) {
                               const auto next = qFromLittleEndian<char16_t>(in + 2);
                               if (next >= 0xDC00 && next < 0xE000)
                                   return 4;
                           }
                       }
                       // Otherwise one UTF-16 unit of two bytes is skipped, or the odd last byte.
                       return left >= 2 ? 2 : left;
                   });
}

QString decodeCodePage(const QByteArray &bytes, const char *codePage, bool *ok)
{
    IconvHandle cd = openIconv("UTF-16LE", codePage);
    if (ok)
        *ok = cd != nullptr;
    if (!cd)
        return {};
    const QByteArray utf16 = convert(static_cast<iconv_t>(cd.get()), bytes.constData(),
                                     static_cast<size_t>(bytes.size()),
                                     [](QByteArray &out, const char *, size_t left) -> size_t {
                                         // Each bad input byte becomes one replacement character
                                         // in the UTF-16LE output and is skipped alone, so two bad
                                         // bytes give two replacement characters.
                                         out.append("\xFD\xFF", 2);
                                         return left >= 1 ? 1 : 0;
                                     });
    return fromUtf16Le(utf16);
}

QByteArray toUtf16Le(QStringView text)
{
    // Two bytes per code unit, written in place; surrogates pass through unchanged as separate
    // units.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    auto *dst = reinterpret_cast<uchar *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), dst + 2 * i);
    return out;
}

QString fromUtf16Le(const QByteArray &bytes)
{
    // Integer division drops an odd trailing byte.
    const qsizetype units = bytes.size() / 2;
    QString out(units, Qt::Uninitialized);
    const auto *src = reinterpret_cast<const uchar *>(bytes.constData());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < units; ++i)
        dst[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
    return out;
}

} // namespace lirra

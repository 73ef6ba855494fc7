/*
 * Turns (headword, article) entries into the three StarDict byte blocks in memory, then writes
 * them to disk. writeBook encodes each entry as UTF-8 and sorts by stardictLess. It then builds
 * the .idx records and the .dict body in one pass, so each offset is the body's size before that
 * article. The .ifo text comes last because it needs the final word count and idx size. saveBook
 * only picks the .dict or .dict.dz name from its gzipDict flag, so it must get the flag the book
 * was built with.
 */
#include "media/stardict/stardict_writer.h"

#include "core/common/atomic_file.h"
#include "media/stardict/gzip_codec.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace lirra::stardict {

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

int asciiCaseCompare(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Where char is signed, bytes from 0x80 up give negative ca and cb; the uchar casts below
        // restore their 0..255 order, so UTF-8 bytes sort after all ASCII.
        const int ca = asciiLower(a[i]);
        const int cb = asciiLower(b[i]);
        if (ca != cb)
            return uchar(ca) < uchar(cb) ? -1 : 1;
    }
    // Equal prefixes: the shorter string sorts first, so "ab" < "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void appendBigEndian(QByteArray *out, quint64 value, int bytes)
{
    // Emits the low `bytes` bytes, most significant first: 0x0102 with bytes 4 gives 00 00 01 02;
    // higher bytes are dropped.
    for (int i = bytes - 1; i >= 0; --i)
        out->append(char((value >> (8 * i)) & 0xff));
}

QString oneLine(QString text)
{
    // Each CR or LF becomes a space, so "a\r\nb" becomes "a  b" with two spaces.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

bool stardictLess(const QByteArray &a, const QByteArray &b)
{
    const int c = asciiCaseCompare(a, b);
    // The byte tie-break makes the order total: "Apple" and "apple" fold equal, then "Apple" comes
    // first because 'A' (0x41) < 'a' (0x61).
    return c != 0 ? c < 0 : a < b;
}

WrittenBook writeBook(QList<WriterEntry> entries, const WriterOptions &options)
{
    struct Encoded {
        QByteArray word, article;
    };
    QList<Encoded> encoded;
    encoded.reserve(entries.size());
    for (const WriterEntry &e : entries)
        encoded.append({oneLine(e.headword).toUtf8(), e.article.toUtf8()});
    // The sort is stable, so words that are byte-identical, the only ones stardictLess treats as
    // equal, keep their input order.
    std::stable_sort(encoded.begin(), encoded.end(),
                     [](const Encoded &a, const Encoded &b) { return stardictLess(a.word, b.word); });

    WrittenBook book;
    const int offsetBytes = options.offsets64 ? 8 : 4;
    for (const Encoded &e : encoded) {
        book.idx += e.word;
        book.idx += '\0';
        // The offset is the body size before this article. It always counts uncompressed bytes,
        // because gzip runs only after the loop.
        appendBigEndian(&book.idx, quint64(book.dict.size()), offsetBytes);
        QByteArray article;
        // Without sametypesequence each article carries the type byte 'm' and a closing NUL, and
        // the size below counts both.
        if (!options.sameTypeSequence) {
            article += 'm';
            article += e.article;
            article += '\0';
        } else {
            article = e.article;
        }
        // The size field stays 4 bytes even when offsets are 8.
        appendBigEndian(&book.idx, quint64(article.size()), 4);
        book.dict += article;
    }
    QByteArray ifo = "StarDict's dict ifo file\n";
    // 64-bit offsets go with version 3.0.0 and idxoffsetbits=64 below; otherwise 2.4.2 with 32-bit
    // offsets.
    ifo += options.offsets64 ? "version=3.0.0\n" : "version=2.4.2\n";
    ifo += "bookname=" + oneLine(options.bookName).toUtf8() + '\n';
    ifo += "wordcount=" + QByteArray::number(encoded.size()) + '\n';
    ifo += "idxfilesize=" + QByteArray::number(book.idx.size()) + '\n';
    if (options.offsets64)
        ifo += "idxoffsetbits=64\n";
    if (!options.description.isEmpty())
        ifo += "description=" + oneLine(options.description).toUtf8() + '\n';
    if (!options.date.isEmpty())
        ifo += "date=" + oneLine(options.date).toUtf8() + '\n';
    if (options.sameTypeSequence)
        ifo += "sametypesequence=m\n";
    book.ifo = ifo;
    // Compression comes after the idx is complete, so the offsets point into the uncompressed
    // body.
    if (options.gzipDict)
        book.dict = deflateGzip(book.dict);
    return book;
}

bool saveBook(const WrittenBook &book, const QString &folder, const QString &baseName, bool gzipDict,
              QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make folder %1").arg(folder);
        return false;
    }
    const QString base = QDir(folder).filePath(baseName);
    // The .ifo goes last: until it is there, no reader takes the dictionary for installed.
    const QList<std::pair<QString, const QByteArray *>> files{
        {base + (gzipDict ? QStringLiteral(".dict.dz") : QStringLiteral(".dict")), &book.dict},
        {base + QStringLiteral(".idx"), &book.idx},
        {base + QStringLiteral(".ifo"), &book.ifo}};
    QStringList written;
    for (const auto &[path, bytes] : files) {
        // On the first failure, the files this call already wrote are removed and error keeps
        // writeFileAtomically's reason. The .ifo, written last, is thus never left without its
        // .idx and .dict.
        if (!writeFileAtomically(path, *bytes, error)) {
            for (const QString &w : written)
                QFile::remove(w);
            return false;
        }
        written.append(path);
    }
    return true;
}

} // namespace lirra::stardict

/*
 * Turns a StarDict dictionary's three files into a list of headword and one-line article pairs.
 * readBookFiles() loads the bytes, and readBook() parses the .ifo keys and inflates a gzipped .idx
 * or .dict. readBook() then walks the .idx records in order and slices each article out of the
 * .dict for readArticle(), which decodes the text fields and flattens them with articleLine().
 * Every count and offset read from the files is compared against the bytes actually present before
 * use. Any failure rejects the whole book with a reason in *error.
 */
#include "media/stardict/stardict_book.h"

#include "core/common/atomic_file.h"
#include "media/stardict/gzip_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace lirra::stardict {

namespace {

// This is the cut point for articleLine(). The ellipsis is added after it, so a line can reach 301
// characters.
constexpr qsizetype MaxLineChars = 300;

// offsetBytes is the width of each .idx offset, 4 or 8. wordCount and idxFileSize stay -1 until
// their keys are read, which is how parseIfo() notices them missing.
struct Ifo {
    int offsetBytes = 4;
    qint64 wordCount = -1;
    qint64 idxFileSize = -1;
    QByteArray sameTypeSequence;
};

// Reads the key=value lines after the magic line. Lines without '=' or with an empty key are
// ignored, unknown keys are skipped, and a repeated key overwrites the earlier one. Only the two
// numeric keys can fail to parse.
bool parseIfo(const QByteArray &bytes, Ifo *ifo, QString *error)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines[0].trimmed() != IfoMagic) {
        *error = QStringLiteral("no StarDict .ifo");
        return false;
    }
    QByteArray version, offsetBits;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        bool ok = true;
        if (key == "version")
            version = value;
        else if (key == "wordcount")
            ifo->wordCount = value.toLongLong(&ok);
        else if (key == "idxfilesize")
            ifo->idxFileSize = value.toLongLong(&ok);
        else if (key == "idxoffsetbits")
            offsetBits = value;
        else if (key == "sametypesequence")
            ifo->sameTypeSequence = value;
        if (!ok) {
            *error = QStringLiteral("bad number for %1").arg(QString::fromLatin1(key));
            return false;
        }
    }
    // A missing version key leaves version empty, so the book fails here.
    if (version != "2.4.2" && version != "3.0.0") {
        *error = QStringLiteral("unknown version \"%1\"").arg(QString::fromLatin1(version.left(20)));
        return false;
    }
    // 64-bit offsets exist only from version 3.0.0 on.
    if (version == "3.0.0" && offsetBits == "64")
        ifo->offsetBytes = 8;
    else if (!offsetBits.isEmpty() && offsetBits != "32") {
        *error = QStringLiteral("unsupported idxoffsetbits");
        return false;
    }
    // This also rejects a negative number written in the file, not only a missing key.
    if (ifo->wordCount < 0 || ifo->idxFileSize < 0) {
        *error = QStringLiteral("wordcount or idxfilesize missing");
        return false;
    }
    return true;
}

// Reads the bytes most significant first: 00 00 01 02 gives 258. bytes is 4 or 8, so the value
// fits in 64 bits.
quint64 bigEndian(const uchar *p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool decodeUtf8(QByteArrayView bytes, QString *text)
{
    // Stateless, so each view is decoded on its own. hasError() reports any invalid sequence in
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isTextType(char type)
{
    // m plain, l locale, g Pango, t phonetic, x XDXF, y Chinese YinBiao/Japanese KANA, k KingSoft
    // XML, w MediaWiki, h HTML.
    return QByteArrayView("mltxygkwh").contains(type);
}

bool isMarkupType(char type)
{
    // These are the text types whose fields carry tags or entities for articleLine() to strip. m,
    // l, t and y are taken as plain text.
    return QByteArrayView("gxkwh").contains(type);
}

// Appends the text fields of one article. With a type sequence, the fields carry no type bytes
// and the last one no terminator or size.
bool readArticle(QByteArrayView data, const QByteArray &sequence, QStringList *parts, QString *error)
{
    // at walks data and is shared with takeField, which moves it past each field it takes.
    qsizetype at = 0;
    auto takeField = [&](char type, bool last) -> bool {
        QByteArrayView field;
        // Lowercase types end at a NUL, except the last field of a type sequence, which runs to
        // the end of the article.
        if (type >= 'a' && type <= 'z') {
            if (last) {
                field = data.sliced(at);
                at = data.size();
            } else {
                const qsizetype nul = data.indexOf('\0', at);
                if (nul < 0) {
                    *error = QStringLiteral("article field without end");
                    return false;
                }
                field = data.sliced(at, nul - at);
                at = nul + 1;
            }
        } else {
            // Any other type byte marks a binary field. As the last field of a sequence it has no
            // size and fills the rest of the article, so the rest is skipped whole.
            if (last) {
                at = data.size();
                return true;
            }
            // Otherwise the field is a 4-byte big-endian size followed by that many bytes, skipped
            // unread: a size of 00 00 00 10 skips 16 bytes.
            if (data.size() - at < 4) {
                *error = QStringLiteral("article field size cut short");
                return false;
            }
            const quint64 size = bigEndian(reinterpret_cast<const uchar *>(data.data() + at), 4);
            at += 4;
            // The size is compared unsigned against what remains, so a huge size cannot move at
            // past the end.
            if (size > quint64(data.size() - at)) {
                *error = QStringLiteral("article field past its article");
                return false;
            }
            at += qsizetype(size);
            return true;
        }
        // Only text types are kept. Other lowercase fields are consumed and dropped.
        if (isTextType(type)) {
            QString text;
            if (!decodeUtf8(field, &text)) {
                *error = QStringLiteral("article not UTF-8");
                return false;
            }
            // Each text field is flattened on its own, and readBook() joins the results
            // afterwards.
            parts->append(articleLine(text, isMarkupType(type)));
        }
        return true;
    };
    // With sametypesequence the .ifo gives the types in order, one field each. For "tm", a
    // NUL-terminated phonetic field is read, then plain text to the end.
    if (!sequence.isEmpty()) {
        for (qsizetype i = 0; i < sequence.size(); ++i) {
            if (!takeField(sequence[i], i + 1 == sequence.size()))
                return false;
        }
        return true;
    }
    // Without a sequence, each field starts with its own type byte and every lowercase field needs
    // its NUL, including the last.
    while (at < data.size()) {
        const char type = data[at++];
        if (!takeField(type, false))
            return false;
    }
    return true;
}

bool unpack(const QByteArray &stored, bool gzip, qint64 maxBytes, QByteArray *out, QString *error)
{
    // Plain data is held to the same cap and copied as it is.
    if (!gzip) {
        if (stored.size() > maxBytes) {
            *error = QStringLiteral("file too large");
            return false;
        }
        *out = stored;
        return true;
    }
    return inflateGzip(stored, maxBytes, out, error);
}

} // namespace

bool readBook(const BookFiles &files, QList<BookEntry> *entries, QString *error)
{
    entries->clear();
    Ifo ifo;
    if (!parseIfo(files.ifo, &ifo, error))
        return false;
    QByteArray idx, dict;
    if (!unpack(files.idx, files.idxIsGzip, MaxIdxBytes, &idx, error))
        return false;
    if (!unpack(files.dict, files.dictIsGzip, MaxDictBytes, &dict, error))
        return false;
    // The comparison comes after inflating, so idxfilesize counts the uncompressed .idx.
    if (idx.size() != ifo.idxFileSize) {
        *error = QStringLiteral(".idx is %1 bytes, idxfilesize says %2").arg(idx.size()).arg(ifo.idxFileSize);
        return false;
    }
    // Each word needs at least its terminator, an offset and a size.
    const qsizetype recordMin = 1 + ifo.offsetBytes + 4;
    // With 32-bit offsets a record is at least 9 bytes, so a 90-byte .idx allows at most 10 words.
    // This bounds both the loop and the reserve below.
    if (ifo.wordCount > idx.size() / recordMin) {
        *error = QStringLiteral("wordcount past the .idx");
        return false;
    }
    QList<BookEntry> read;
    // The reserve is capped at 262144 entries, so a word count alone cannot reserve much memory;
    // the list grows past that as records are read.
    read.reserve(qsizetype(std::min<qint64>(ifo.wordCount, 1 << 18)));
    const auto *bytes = reinterpret_cast<const uchar *>(idx.constData());
    qsizetype at = 0;
    for (qint64 n = 0; n < ifo.wordCount; ++n) {
        const qsizetype nul = idx.indexOf('\0', at);
        if (nul < 0) {
            *error = QStringLiteral("word %1 without terminator").arg(n + 1);
            return false;
        }
        // The offset and size after the terminator must be present before they are read.
        if (idx.size() - (nul + 1) < ifo.offsetBytes + 4) {
            *error = QStringLiteral(".idx cut short at word %1").arg(n + 1);
            return false;
        }
        BookEntry entry;
        // An empty headword is rejected along with invalid UTF-8.
        if (!decodeUtf8(QByteArrayView(idx).sliced(at, nul - at), &entry.headword) || entry.headword.isEmpty()) {
            *error = QStringLiteral("word %1 is no UTF-8 text").arg(n + 1);
            return false;
        }
        const quint64 offset = bigEndian(bytes + nul + 1, ifo.offsetBytes);
        const quint64 size = bigEndian(bytes + nul + 1 + ifo.offsetBytes, 4);
        at = nul + 1 + ifo.offsetBytes + 4;
        // The offset is tested first and the size only against what is left after it, so offset +
        // size is never computed and cannot overflow.
        if (offset > quint64(dict.size()) || size > quint64(dict.size()) - offset) {
            *error = QStringLiteral("article of word %1 past the .dict").arg(n + 1);
            return false;
        }
        QStringList parts;
        // The slice holds only this article, so readArticle() cannot read into its neighbours.
        if (!readArticle(QByteArrayView(dict).sliced(qsizetype(offset), qsizetype(size)), ifo.sameTypeSequence, &parts,
                         error)) {
            *error = QStringLiteral("word %1: %2").arg(n + 1).arg(*error);
            return false;
        }
        // Fields that flattened to nothing are dropped before joining.
        parts.removeAll(QString());
        // A single field is used as it was flattened. Several fields are joined by line breaks and
        // flattened again, which turns the breaks into "; " and applies the length cut to the
        // whole article. With no fields, the article is empty.
        entry.article = parts.size() == 1 ? parts.front() : articleLine(parts.join(QLatin1Char('\n')), false);
        read.append(std::move(entry));
    }
    // Every .idx byte must belong to one of the wordCount records.
    if (at != idx.size()) {
        *error = QStringLiteral("bytes after the last word of the .idx");
        return false;
    }
    *entries = std::move(read);
    return true;
}

bool findBookFiles(const QString &ifoPath, BookPaths *paths)
{
    *paths = {};
    // The suffix test is case-sensitive, so a name ending in ".IFO" is refused.
    if (!ifoPath.endsWith(QLatin1String(".ifo")))
        return false;
    const QString base = ifoPath.chopped(4);
    auto firstExisting = [](std::initializer_list<QString> candidates) {
        for (const QString &c : candidates) {
            if (QFileInfo(c).isFile())
                return c;
        }
        return QString();
    };
    paths->ifo = ifoPath;
    // The uncompressed file is taken when both forms exist.
    paths->idx = firstExisting({base + QStringLiteral(".idx"), base + QStringLiteral(".idx.gz")});
    paths->dict = firstExisting({base + QStringLiteral(".dict"), base + QStringLiteral(".dict.dz")});
    if (paths->idx.isEmpty() || paths->dict.isEmpty())
        return false;
    QFile ifo(ifoPath);
    if (!ifo.open(QIODevice::ReadOnly))
        return false;
    // Only the first line is read. It is trimmed, so a CRLF ending still matches.
    return ifo.readLine(256).trimmed() == IfoMagic;
}

bool readBookFiles(const BookPaths &paths, QList<BookEntry> *entries, QString *error)
{
    BookFiles files;
    // The compression is chosen by suffix, .gz for the index and .dz for the dictionary, matching
    // the names findBookFiles() looks for.
    files.idxIsGzip = paths.idx.endsWith(QLatin1String(".gz"));
    files.dictIsGzip = paths.dict.endsWith(QLatin1String(".dz"));
    // The three reads run in order and stop at the first that fails.
    if (!readWholeFile(paths.ifo, &files.ifo, error, 1 << 20)
        || !readWholeFile(paths.idx, &files.idx, error, MaxIdxBytes)
        || !readWholeFile(paths.dict, &files.dict, error, MaxDictBytes))
        return false;
    return readBook(files, entries, error);
}

QString articleLine(const QString &text, bool markup)
{
    // This works in two passes. The first strips tags and decodes entities into plain, turning
    // line-ending tags into newlines. The second folds breaks and white space into one line and
    // applies the length cut.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (markup && ch == u'<') {
            const qsizetype close = text.indexOf(u'>', i);
            // A '<' with no later '>' ends the text there, and the rest is dropped.
            if (close < 0)
                break;
            const QStringView tag = QStringView(text).mid(i + 1, close - i - 1).trimmed();
            // Tags that end a line or a block become a line break.
            if (tag.startsWith(u"br", Qt::CaseInsensitive) || tag.startsWith(u"/p", Qt::CaseInsensitive)
                || tag.startsWith(u"/div", Qt::CaseInsensitive) || tag.startsWith(u"/li", Qt::CaseInsensitive))
                plain += u'\n';
            // Other tags vanish: "a<b>c</b>" gives "ac".
            i = close;
            continue;
        }
        if (markup && ch == u'&') {
            const qsizetype semi = text.indexOf(u';', i);
            // The ';' must come within 10 characters of the '&'. Otherwise, or when the name is
            // unknown, the '&' stays as text.
            if (semi > i && semi - i <= 10) {
                const QStringView name = QStringView(text).mid(i + 1, semi - i - 1);
                QString decoded;
                if (name == u"lt")
                    decoded = QStringLiteral("<");
                else if (name == u"gt")
                    decoded = QStringLiteral(">");
                else if (name == u"amp")
                    decoded = QStringLiteral("&");
                else if (name == u"quot")
                    decoded = QStringLiteral("\"");
                else if (name == u"apos")
                    decoded = QStringLiteral("'");
                else if (name == u"nbsp")
                    decoded = QStringLiteral(" ");
                else if (name.startsWith(u'#')) {
                    bool ok = false;
                    // "#x41" and "#65" both give 'A'. The x is matched in either case.
                    const uint code = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok, 10);
                    // Zero, values above U+10FFFF and surrogates stay undecoded, as text.
                    if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000)) {
                        const char32_t c32 = char32_t(code);
                        decoded = QString::fromUcs4(&c32, 1);
                    }
                }
                if (!decoded.isNull()) {
                    plain += decoded;
                    i = semi;
                    continue;
                }
            }
        }
        plain += ch;
    }
    // One line: breaks become "; ", other white space one space.
    QString line;
    line.reserve(plain.size());
    // Breaks and spaces are only remembered, then written before the next visible character. So
    // leading and trailing white space vanishes and runs collapse to one.
    bool pendingBreak = false, pendingSpace = false;
    for (QChar ch : std::as_const(plain)) {
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) {
            pendingBreak = true;
            continue;
        }
        if (ch.isSpace()) {
            pendingSpace = true;
            continue;
        }
        if (!line.isEmpty()) {
            // A break becomes "; " unless the line already ends in ';', when it becomes a space.
            // "a", two newlines, "b" gives "a; b", and "a;", newline, "b" also gives "a; b".
            if (pendingBreak && !line.endsWith(u';'))
                line += QStringLiteral("; ");
            else if (pendingBreak || pendingSpace)
                line += u' ';
        }
        pendingBreak = pendingSpace = false;
        line += ch;
        // The cut is checked after each character, so the result never exceeds MaxLineChars
        // characters plus the ellipsis.
        if (line.size() >= MaxLineChars) {
            line += QStringLiteral("…");
            break;
        }
    }
    return line;
}

} // namespace lirra::stardict

/*
 * Tests the StarDict reader against books made by the writer here and against hand-built or
 * damaged files. Entries go through writeBook, the resulting .ifo, .idx and .dict bytes are packed
 * into BookFiles by filesOf, optionally gzipped with deflateGzip, and read back with readBook;
 * describe flattens the result into one string for comparison. Other cases cover how articleLine
 * reduces an article to one line, typed fields in an article without a type sequence, the refusal
 * of damaged books, and the size cap of inflateGzip.
 */
#include "media/stardict/gzip_codec.h"
#include "media/stardict/stardict_book.h"
#include "media/stardict/stardict_writer.h"

#include <QtTest>

using namespace lirra;
using namespace lirra::stardict;

namespace {

// Headwords differing only in ASCII case, plus one non-ASCII headword, exercise the sort order;
// the list is deliberately not in that order.
const QList<WriterEntry> Entries{
    {QStringLiteral("run"), QStringLiteral("跑；运行")},
    {QStringLiteral("Apple"), QStringLiteral("苹果")},
    {QStringLiteral("apple"), QStringLiteral("苹果树")},
    {QStringLiteral("zoo"), QStringLiteral("动物园")},
    {QStringLiteral("Äpfel"), QStringLiteral("non-ASCII headword")},
};

// The caller states whether the .dict is compressed, since BookFiles takes that flag separately
// from the bytes.
BookFiles filesOf(const WrittenBook &book, bool dictIsGzip)
{
    BookFiles files;
    files.ifo = book.ifo;
    files.idx = book.idx;
    files.dict = book.dict;
    files.dictIsGzip = dictIsGzip;
    return files;
}

// Joins entries as headword=article separated by '|', so one comparison checks both order and
// content.
QString describe(const QList<BookEntry> &entries)
{
    QStringList out;
    for (const BookEntry &e : entries)
        out.append(e.headword + QLatin1Char('=') + e.article);
    return out.join(QLatin1Char('|'));
}

} // namespace

class StarDictBookTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<bool>("sameTypeSequence");
        QTest::addColumn<bool>("offsets64");
        QTest::addColumn<bool>("gzipDict");
        QTest::addColumn<bool>("gzipIdx");
        QTest::newRow("plain") << false << false << false << false;
        QTest::newRow("sametypesequence") << true << false << false << false;
        QTest::newRow(".dict.dz") << true << false << true << false;
        QTest::newRow("64-bit offsets, .idx.gz") << false << true << false << true;
    }
    void roundTrip()
    {
        QFETCH(bool, sameTypeSequence);
        QFETCH(bool, offsets64);
        QFETCH(bool, gzipDict);
        QFETCH(bool, gzipIdx);
        WriterOptions options;
        options.bookName = QStringLiteral("test");
        options.sameTypeSequence = sameTypeSequence;
        options.offsets64 = offsets64;
        options.gzipDict = gzipDict;
        BookFiles files = filesOf(writeBook(Entries, options), gzipDict);
        // The .idx is compressed after writing and flagged so readBook inflates it.
        if (gzipIdx) {
            files.idx = deflateGzip(files.idx);
            files.idxIsGzip = true;
        }
        QList<BookEntry> entries;
        QString error;
        QVERIFY2(readBook(files, &entries, &error), qPrintable(error));
        // StarDict's order: ASCII case ignored first, then bytes ("Apple" before "apple").
        QCOMPARE(describe(entries), QStringLiteral("Apple=苹果|apple=苹果树|run=跑；运行|zoo=动物园|Äpfel=non-ASCII headword"));
    }

    void articlesBecomeOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("line");
        // Line breaks of any kind, blank lines and leading spaces collapse into '; ' separators.
        QTest::newRow("line breaks") << "n. 跑\nv. 运行\r\n\n  快" << false << "n. 跑; v. 运行; 快";
        // With markup on, tags are dropped, <br> splits the line, and named and hex character
        // references are decoded.
        QTest::newRow("html") << "<b>run</b><br>跑 &amp; 奔&#x8DD1;" << true << "run; 跑 & 奔跑";
        // Without markup, angle brackets stay as plain text.
        QTest::newRow("plain keeps angle brackets") << "a <b> c" << false << "a <b> c";
        // An entity the reader does not know is kept as written.
        QTest::newRow("unknown entity kept") << "&zz; x" << true << "&zz; x";
        // An article longer than 300 characters is cut to 300 and ends with an ellipsis.
        QTest::newRow("long") << QString(400, QLatin1Char('x')) << false << QString(300, QLatin1Char('x')) + QStringLiteral("…");
    }
    void articlesBecomeOneLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, markup);
        QFETCH(QString, line);
        QCOMPARE(articleLine(text, markup), line);
    }

    void typedFieldsWithoutSequence()
    {
        // A Pango field, a binary field that is skipped, and a phonetic field.
        QByteArray article = "g<i>run</i>\0"_qba;
        // The 'P' field is a 4-byte size followed by that many bytes, here three.
        article += 'P';
        article += QByteArray("\0\0\0\3abc", 7);
        // The 't' field is NUL-terminated like the 'g' field.
        article += "t/rʌn/"_qba + '\0';
        // The .idx entry: headword, NUL, a 32-bit offset of zero, then the article size, written
        // big-endian by the shifts below.
        QByteArray idx = "run"_qba + '\0' + QByteArray(4, '\0');
        const quint32 size = quint32(article.size());
        idx += char(size >> 24);
        idx += char(size >> 16);
        idx += char(size >> 8);
        idx += char(size);
        BookFiles files;
        // A minimal .ifo without sametypesequence, so every field in the article carries its own
        // type letter; idxfilesize must equal the .idx length.
        files.ifo = "StarDict's dict ifo file\nversion=2.4.2\nwordcount=1\nidxfilesize=" + QByteArray::number(idx.size()) + "\n";
        files.idx = idx;
        files.dict = article;
        QList<BookEntry> entries;
        QString error;
        QVERIFY2(readBook(files, &entries, &error), qPrintable(error));
        // The Pango field loses its tags, the binary field is dropped, and the remaining fields
        // are joined with '; '.
        QCOMPARE(describe(entries), QStringLiteral("run=run; /rʌn/"));
    }

    // A faulty dictionary is refused as a whole, with a reason, and nothing is taken from it.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("ifo");
        QTest::addColumn<QByteArray>("idx");
        QTest::addColumn<QByteArray>("dict");
        QTest::addColumn<bool>("dictIsGzip");

        WriterOptions options;
        options.bookName = QStringLiteral("t");
        // One good book is written once, and each row below damages one part of it.
        const WrittenBook good = writeBook(Entries, options);
        // Returns a copy of the good .ifo with one text replaced; replace changes the local copy
        // in place.
        auto ifoWith = [&](const QByteArray &from, const QByteArray &to) {
            QByteArray ifo = good.ifo;
            return ifo.replace(from, to);
        };
        const QByteArray wordCount = "wordcount=" + QByteArray::number(Entries.size());
        const QByteArray idxSize = "idxfilesize=" + QByteArray::number(good.idx.size());

        // The .ifo agrees with the shortened .idx, but the last entry is cut through.
        QTest::newRow("truncated .idx") << ifoWith(idxSize, "idxfilesize=" + QByteArray::number(good.idx.size() - 3))
                                         << good.idx.chopped(3) << good.dict << false;
        // The .idx is three bytes shorter than idxfilesize states.
        QTest::newRow("idxfilesize not the .idx size") << good.ifo << good.idx.chopped(3) << good.dict << false;
        // Dropping the last .dict byte puts the last entry's offset plus size past the end.
        QTest::newRow("offset + size past the .dict") << good.ifo << good.idx << good.dict.chopped(1) << false;
        QTest::newRow("wordcount past the .idx") << ifoWith(wordCount, "wordcount=1000000000") << good.idx << good.dict
                                                  << false;
        QTest::newRow("wordcount one too many") << ifoWith(wordCount, "wordcount=" + QByteArray::number(Entries.size() + 1))
                                                << good.idx << good.dict << false;
        QTest::newRow("wordcount negative") << ifoWith(wordCount, "wordcount=-1") << good.idx << good.dict << false;
        // Declaring one word fewer than stored leaves unread bytes at the end of the .idx.
        QTest::newRow("bytes after the last word") << ifoWith(wordCount, "wordcount=" + QByteArray::number(Entries.size() - 1))
                                                   << good.idx << good.dict << false;
        QTest::newRow(".dz that is no gzip") << good.ifo << good.idx << good.dict << true;
        // Chopping 9 bytes removes the 8-byte gzip trailer and one byte of compressed data.
        QTest::newRow(".dz cut short") << good.ifo << good.idx << deflateGzip(good.dict).chopped(9) << true;
        QTest::newRow("no NUL after the last word")
            << ifoWith(wordCount, "wordcount=1").replace(idxSize, "idxfilesize=12") << "runxxxxxxxxx"_qba << good.dict
            << false;
        QByteArray badUtf8 = good.idx;
        // 0xff never occurs in UTF-8, so the first headword's second byte becomes invalid.
        badUtf8[1] = char(0xff);
        QTest::newRow("bad UTF-8 headword") << good.ifo << badUtf8 << good.dict << false;
        QTest::newRow("unknown version") << ifoWith("version=2.4.2", "version=9.9") << good.idx << good.dict << false;
        // 64-bit offsets declared in a version 2.4.2 book must be refused.
        QTest::newRow("64 bits before version 3") << ifoWith("version=2.4.2", "version=2.4.2\nidxoffsetbits=64")
                                                  << good.idx << good.dict << false;
        QTest::newRow("no StarDict first line") << ifoWith("StarDict's", "Other") << good.idx << good.dict << false;
        QTest::newRow("empty files") << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("empty .ifo") << QByteArray() << good.idx << good.dict << false;
    }
    void badInputIsRefused()
    {
        QFETCH(QByteArray, ifo);
        QFETCH(QByteArray, idx);
        QFETCH(QByteArray, dict);
        QFETCH(bool, dictIsGzip);
        BookFiles files;
        files.ifo = ifo;
        files.idx = idx;
        files.dict = dict;
        files.dictIsGzip = dictIsGzip;
        // A stale entry checks that a failed read leaves the output list empty.
        QList<BookEntry> entries{{QStringLiteral("stale"), QStringLiteral("entry")}};
        QString error;
        QVERIFY(!readBook(files, &entries, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(entries.isEmpty());
    }

    void gzipInflatingPastTheCapIsRefused()
    {
        // 1 MiB of zeros compresses to very little, so only the cap on inflated size can stop it:
        // a cap one byte short is refused.
        const QByteArray zeros(1 << 20, '\0');
        QByteArray out;
        QString error;
        QVERIFY(!inflateGzip(deflateGzip(zeros), (1 << 20) - 1, &out, &error));
        QVERIFY(out.isEmpty());
        // Two concatenated gzip members are inflated in turn and joined: 1 MiB plus 1 byte, under
        // the 2 MiB cap.
        QVERIFY(inflateGzip(deflateGzip(zeros) + deflateGzip("x"), 2 << 20, &out, &error)); // two members
        QCOMPARE(out.size(), (1 << 20) + 1);
        // Trailing bytes that are no gzip member make the whole input refused.
        QVERIFY(!inflateGzip(deflateGzip("x") + "junk", 100, &out, &error));
    }
};

QTEST_GUILESS_MAIN(StarDictBookTest)
#include "stardict_book_test.moc"

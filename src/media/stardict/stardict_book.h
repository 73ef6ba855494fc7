#pragma once
// One StarDict dictionary: the .ifo description, the .idx word list (or .idx.gz) and the .dict
// articles (or .dict.dz). Readers trust no count: every offset, size and word count is checked
// against the bytes that are there before anything is allocated from it.

#include <QByteArray>
#include <QList>
#include <QString>

namespace lirra::stardict {

// The first line of every .ifo file.
inline constexpr char IfoMagic[] = "StarDict's dict ifo file";

// Caps far beyond any real dictionary, so that a hostile file cannot make the reader allocate
// without bound: the inflated .idx and .dict, and one article.
inline constexpr qint64 MaxIdxBytes = qint64(256) << 20;
inline constexpr qint64 MaxDictBytes = qint64(1) << 30;

struct BookEntry {
    QString headword;
    QString article; // the article's text fields as one line (see articleLine())
};

struct BookFiles {
    QByteArray ifo;
    QByteArray idx;  // as stored: gzip when idxIsGzip
    QByteArray dict; // as stored: gzip when dictIsGzip
    bool idxIsGzip = false;
    bool dictIsGzip = false;
};

// Reads the entries of one dictionary from its files' bytes, in .idx order. Returns false with a
// reason in *error for a faulty dictionary (which is then skipped as a whole).
bool readBook(const BookFiles &files, QList<BookEntry> *entries, QString *error);

// The companions of ifoPath: the .idx or .idx.gz, and the .dict or .dict.dz beside it (empty
// when missing); true when both exist and the .ifo starts with IfoMagic.
struct BookPaths {
    QString ifo, idx, dict;
};
bool findBookFiles(const QString &ifoPath, BookPaths *paths);

// Reads the files of a dictionary and then readBook().
bool readBookFiles(const BookPaths &paths, QList<BookEntry> *entries, QString *error);

// An article's text as one line: markup stripped (HTML, Pango, XDXF tags; entities decoded), line
// breaks turned into "; ", runs of white space into one space, and cut near 300 characters.
QString articleLine(const QString &text, bool markup);

} // namespace lirra::stardict

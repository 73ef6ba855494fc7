#pragma once
// The text of one manual page ("Lirra宝典", Markdown) and what is done with it before it is shown
// or searched: its title, the facts of this installation put in, and the search over all pages.

#include <QList>
#include <QString>

namespace lirra {

struct ManualPageText {
    QString file;  // "repeater.md"
    QString title; // the page's first "# " heading
    QString text;  // Markdown, facts filled in
};

// The facts a page may name as {{version}}, {{data}}, {{config}}, {{cache}}, {{manual}}, {{dict}}.
struct ManualFacts {
    QString version;
    QString dataFolder;
    QString configFolder;
    QString cacheFolder;
    QString manualFolder;
    QString dictionaryFolder;
};

// text with every known {{name}} replaced by its fact; unknown names stay as written.
QString fillManualFacts(const QString &text, const ManualFacts &facts);

// The first level-one heading ("# 复读机" → "复读机"), else the fallback.
QString manualPageTitle(const QString &text, const QString &fallback);

struct ManualSearchHit {
    QString file;
    QString title;
    QString excerpt; // the first line that holds the first word, without Markdown marks, at most
                     // about 60 characters around the word
    friend bool operator==(const ManualSearchHit &, const ManualSearchHit &) = default;
};

// The pages that hold every blank-separated word of query (letter case ignored): pages whose title
// holds a word first, then the others, each group in the order of pages. An empty query finds
// nothing.
QList<ManualSearchHit> searchManual(const QList<ManualPageText> &pages, const QString &query);

} // namespace lirra

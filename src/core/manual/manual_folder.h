#pragma once
// The installed manual "Lirra宝典": a folder of Markdown pages (share/lirra/manual beside the
// program's bin/ folder). Only the pages of the contents list are ever read, so a page name from
// a link can never reach another file.

#include "core/manual/manual_page_text.h"

#include <QStringList>
#include <optional>

namespace lirra {

class ManualFolder {
public:
    ManualFolder(QString folder, ManualFacts facts);

    // <program folder>/../share/lirra/manual.
    static QString installedFolder();
    // The pages in the order of the contents list, the first being the start page.
    static const QStringList &pageFiles();

    const QString &folder() const { return m_folder; }

    // A page's text with the facts filled in; nullopt, with the reason in *error, for a page that
    // is not in the contents list, missing or unreadable.
    std::optional<ManualPageText> page(const QString &file, QString *error = nullptr) const;
    // Every readable page of the contents list (titles for the contents, texts for the search).
    QList<ManualPageText> pages() const;

private:
    QString m_folder;
    ManualFacts m_facts;
};

} // namespace lirra

#pragma once
// DictionarySource over the StarDict dictionaries found in a list of folders (searched with their
// subfolders): every .ifo with its .idx(.gz) and .dict(.dz). A faulty dictionary is skipped and
// the others serve. Where several dictionaries hold a headword, the one found first wins: the
// folders in the order given, within a folder by path.

#include "core/dictionary/dictionary_source.h"

#include <QStringList>

#include <array>
#include <optional>

namespace lirra {

class AppPaths;

class StarDictSource : public DictionarySource {
public:
    // The folders searched for a program with these paths, earlier wins: the data folder's
    // dict/, $XDG_DATA_HOME/stardict/dic, ~/.stardict/dic, /usr/share/stardict/dic.
    static QStringList defaultFolders(const AppPaths &paths);

    explicit StarDictSource(QStringList folders);

    bool isInstalled() const override;
    QString section(int letter) override; // reads every dictionary on the first call

    // Every installed dictionary's .ifo path, in the order of precedence.
    QStringList dictionaries() const;
    // Why dictionaries were skipped at the last load, one "path: reason" each.
    const QStringList &problems() const { return m_problems; }

private:
    void loadAll();

    QStringList m_folders;
    std::optional<std::array<QString, 26>> m_sections;
    QStringList m_problems;
};

} // namespace lirra

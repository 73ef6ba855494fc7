/*
 * Reads manual pages from one folder and fills in the installation facts. A name must be on the
 * fixed contents list before any path is built from it. The size is checked before reading. page()
 * reports each failure through the optional error string. pages() asks page() for each listed
 * name, and it drops the ones that fail.
 */
#include "core/manual/manual_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace lirra {

namespace {
// A page is small prose; anything larger is not a page of this manual.
constexpr qint64 LargestPageBytes = 1 << 20;
} // namespace

ManualFolder::ManualFolder(QString folder, ManualFacts facts) : m_folder(std::move(folder)), m_facts(std::move(facts))
{
    // Without a manual folder fact, {{manual}} names the folder actually being read.
    if (m_facts.manualFolder.isEmpty())
        m_facts.manualFolder = m_folder;
}

QString ManualFolder::installedFolder()
{
    // cleanPath resolves the "..", so the result has no parent step.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lirra/manual"));
}

const QStringList &ManualFolder::pageFiles()
{
    static const QStringList files{
        QStringLiteral("index.md"),   QStringLiteral("start.md"),   QStringLiteral("repeater.md"),
        QStringLiteral("learner.md"), QStringLiteral("recorder.md"), QStringLiteral("keys.md"),
        QStringLiteral("files.md"),   QStringLiteral("trouble.md"), QStringLiteral("install.md"),
        QStringLiteral("about.md"),
    };
    return files;
}

std::optional<ManualPageText> ManualFolder::page(const QString &file, QString *error) const
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Only names on the list are joined to the folder, so "../x" or an absolute path never reaches
    // QFile.
    if (!pageFiles().contains(file))
        return fail(QStringLiteral("手册中没有这一页"));
    QFile f(QDir(m_folder).filePath(file));
    if (!f.exists())
        return fail(QStringLiteral("文件不存在"));
    if (f.size() > LargestPageBytes)
        return fail(QStringLiteral("文件过大"));
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    // Reading at most LargestPageBytes also bounds the read if the file grew after the size check.
    const QString text = fillManualFacts(QString::fromUtf8(f.read(LargestPageBytes)), m_facts);
    return ManualPageText{file, manualPageTitle(text, file), text};
}

QList<ManualPageText> ManualFolder::pages() const
{
    QList<ManualPageText> all;
    for (const QString &file : pageFiles()) {
        // No error pointer is passed, so a missing or oversized page is skipped silently.
        if (auto p = page(file))
            all << *p;
    }
    return all;
}

} // namespace lirra

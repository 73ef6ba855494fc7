/*
 * Wraps another FileDialogPort. Each call first builds the start path from the folder remembered
 * under the filter's kind and passes the call on. It then saves the folder of the chosen file
 * under the same kind, so the next dialog of that kind starts there, even after a restart.
 */
#include "core/common/remembered_folder_dialogs.h"

#include "core/common/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace lirra {

namespace {

const QString Section = QStringLiteral("FileDialogs");

} // namespace

RememberedFolderDialogs::RememberedFolderDialogs(FileDialogPort &dialogs, const SettingsStore &settings,
                                                 QString application)
    : m_dialogs(dialogs), m_settings(settings), m_application(std::move(application))
{
}

QString RememberedFolderDialogs::kindOf(const QString &filter)
{
    // For "lrt files (*.lrt);;all files (*)" the first choice is "lrt files (*.lrt)", '(' is at
    // 10, and the label is "lrt files". A filter that begins with '(' keeps its whole first
    // choice.
    const QString first = filter.section(QStringLiteral(";;"), 0, 0);
    const qsizetype patterns = first.indexOf(QLatin1Char('('));
    const QString label = (patterns > 0 ? first.left(patterns) : first).trimmed();
    return label.isEmpty() ? QStringLiteral("files") : label;
}

QString RememberedFolderDialogs::startOf(const QString &proposal, const QString &remembered)
{
    // A remembered folder that no longer exists falls back to the caller's proposal.
    if (remembered.isEmpty() || !QFileInfo(remembered).isDir())
        return proposal;
    const QString folder = QDir(remembered).absolutePath() + QLatin1Char('/');
    const QFileInfo proposed(proposal);
    // A folder proposal becomes the remembered folder itself. A file proposal keeps its name:
    // "/a/第1课.srt" with "/b" remembered gives "/b/第1课.srt".
    if (proposal.isEmpty() || proposal.endsWith(QLatin1Char('/')) || proposed.isDir())
        return folder;
    return folder + proposed.fileName();
}

QString RememberedFolderDialogs::start(const QString &filter, const QString &proposal) const
{
    return startOf(proposal, m_settings.get(m_application, Section, kindOf(filter)));
}

void RememberedFolderDialogs::remember(const QString &filter, const QString &chosen) const
{
    // A cancelled dialog returns empty and leaves the remembered folder as it was.
    if (!chosen.isEmpty())
        m_settings.save(m_application, Section, kindOf(filter), QFileInfo(chosen).absolutePath());
}

QString RememberedFolderDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    const QString chosen = m_dialogs.openFileName(title, start(filter, folder), filter);
    remember(filter, chosen);
    return chosen;
}

QString RememberedFolderDialogs::saveFileName(const QString &title, const QString &folder, const QString &filter,
                                              const QString &defaultSuffix)
{
    const QString chosen = m_dialogs.saveFileName(title, start(filter, folder), filter, defaultSuffix);
    remember(filter, chosen);
    return chosen;
}

} // namespace lirra

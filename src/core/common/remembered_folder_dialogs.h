#pragma once
// File dialogs that open in the folder last used: every kind of dialog (named by the first
// choice of its filter, e.g. "所有媒体文件" or "lrt files") remembers in the settings the folder
// where its last choice was made, and opens there the next time, also after a restart. Until a
// choice was made, or when that folder is gone, it opens where its caller proposes.
//
// A caller's proposal may be a folder ("…/media/") or, for a save, a file name in a folder
// ("…/第1课.srt"): the proposed name is kept, only its folder is replaced.

#include "core/common/file_dialog_port.h"

namespace lirra {

class SettingsStore;

class RememberedFolderDialogs : public FileDialogPort {
public:
    // Remembered as application/"FileDialogs"/<kind> (e.g. "mirlet" for the repeater).
    RememberedFolderDialogs(FileDialogPort &dialogs, const SettingsStore &settings, QString application);

    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override;

    // The name under which a dialog with this filter remembers its folder: its first choice's
    // label ("所有媒体文件" of "所有媒体文件 (*.mp3 …);;…").
    static QString kindOf(const QString &filter);
    // Where a dialog opens: the proposal with its folder replaced by remembered, when that is an
    // existing folder; else the proposal.
    static QString startOf(const QString &proposal, const QString &remembered);

private:
    QString start(const QString &filter, const QString &proposal) const;
    void remember(const QString &filter, const QString &chosen) const;

    FileDialogPort &m_dialogs;
    const SettingsStore &m_settings;
    QString m_application;
};

} // namespace lirra

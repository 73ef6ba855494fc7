/*
 * Implements FileDialogPort with Qt's file dialogs, each opened over the widget given at
 * construction.
 */
#pragma once
// The file dialogs of the desktop.

#include "core/common/file_dialog_port.h"

class QWidget;

namespace lirra::gui {

class DesktopFileDialogs : public FileDialogPort {
public:
    explicit DesktopFileDialogs(QWidget *parent) : m_parent(parent) {}
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override;

private:
    // Parent of every dialog; not owned.
    QWidget *m_parent;
};

} // namespace lirra::gui

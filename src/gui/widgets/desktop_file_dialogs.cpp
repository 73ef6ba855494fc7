#include "gui/widgets/desktop_file_dialogs.h"

#include <QFileDialog>

namespace lirra::gui {

QString DesktopFileDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    // The filters' names say enough; the media filter's pattern list is long.
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter, nullptr, QFileDialog::HideNameFilterDetails);
}

QString DesktopFileDialogs::saveFileName(const QString &title, const QString &folder, const QString &filter,
                                         const QString &defaultSuffix)
{
    QFileDialog dialog(m_parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller tells the user about an existing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace lirra::gui

/*
 * Writes an attachment's bytes into the private attachment folder under a reduced file name and
 * asks the launcher to open the result; each failing step shows one warning naming the attachment
 * and returns false. The order is folder, folder permissions, atomic write, file permissions, a
 * check that the result is a regular file and not a link, and only then the launch.
 */
#include "core/common/attachment_opener.h"

#include "core/common/atomic_file.h"
#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace lirra {

AttachmentOpener::AttachmentOpener(QString attachmentFolder, LauncherPort &launcher, MessageSink &messages)
    : m_folder(std::move(attachmentFolder)), m_launcher(launcher), m_messages(messages)
{
}

QString AttachmentOpener::safeFileName(const QString &storedName)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // lastIndexOf gives -1 when there is no slash, so mid(0) keeps the whole name; "a\b/c.doc"
    // gives "c.doc".
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    // NUL characters are removed before the emptiness check, so a name of only NULs also falls
    // back to the default name.
    name.remove(QChar(0));
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("附件");
    return name;
}

bool AttachmentOpener::open(const QString &storedName, const QByteArray &data)
{
    const QString name = safeFileName(storedName);
    const QString path = m_folder + QLatin1Char('/') + name;
    const auto fail = [&] {
        m_messages.showMessage(QStringLiteral("无法打开附件：%1").arg(name), {}, MessageIcon::Warning);
        return false;
    };
    if (!QDir().mkpath(m_folder))
        return fail();
    // Tightens the folder to owner-only on every call, also when it already existed; the result of
    // this call is not checked.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!writeFileAtomically(path, data))
        return fail();
    // A copy of an earlier attachment of that name may have carried other permissions.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    const QFileInfo written(path);
    // Refuses to launch unless the written path is a plain file and not a symbolic link.
    if (!written.isFile() || written.isSymLink())
        return fail();
    if (!m_launcher.openUrl(QUrl::fromLocalFile(written.absoluteFilePath())))
        return fail();
    return true;
}

} // namespace lirra

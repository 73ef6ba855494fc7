#pragma once
// Opens a file embedded in a lesson text (an attachment) the way the desktop opens a document:
// its bytes are written to a file of its own name in a private folder of the cache, and that
// file's address is handed to the desktop's launcher, which picks the program for its type. It
// is never started as a program: the copy carries no execute permission and is never run.
//
// The name comes from the lesson file and is not trusted: only its last component counts (after
// "/" or "\"), so an attachment never lands outside the folder.

#include <QByteArray>
#include <QString>

namespace lirra {

class LauncherPort;
class MessageSink;

class AttachmentOpener {
public:
    // attachmentFolder: where the copies go (created on first use, readable by the user only).
    AttachmentOpener(QString attachmentFolder, LauncherPort &launcher, MessageSink &messages);

    // The file name the copy of an attachment named storedName gets: its last path component,
    // "附件" when that is empty, "." or "..".
    static QString safeFileName(const QString &storedName);

    // Writes the copy and opens it. False, after a message naming the attachment, when the copy
    // cannot be written or the desktop has no program for it.
    bool open(const QString &storedName, const QByteArray &data);

private:
    QString m_folder;
    LauncherPort &m_launcher;
    MessageSink &m_messages;
};

} // namespace lirra

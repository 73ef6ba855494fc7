/*
 * Appends one encoded play line to the log file, first writing the header into an empty file, or a
 * line feed after a torn last line.
 */
#include "core/stats/study_log.h"

#include <QFile>
#include <QFileInfo>

namespace lirra {

bool StudyLog::append(const StudyLogEntry &entry, QString *error) const
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(m_path);
    // Refuses a directory or any other non-file at the path.
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("不是普通文件"));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return fail(file.errorString());
    QByteArray bytes;
    const qint64 size = file.size();
    if (size == 0) {
        bytes = studyLogHeader(entry.time);
    } else {
        char last = 0;
        // The file is opened for reading as well, so that its last byte can be checked here.
        if (!file.seek(size - 1) || file.read(&last, 1) != 1)
            return fail(file.errorString());
        if (last != '\n')
            bytes = "\n";
    }
    bytes += encodeStudyLogLine(entry);
    // Opened for appending: the bytes land at the end whatever happened meanwhile.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
    return true;
}

} // namespace lirra

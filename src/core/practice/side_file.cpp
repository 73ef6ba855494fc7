/*
 * Reads and writes one JSON side file beside a data file, and converts sentence keys to and from
 * JSON members. inspect classifies the file without changing anything, and load runs it and
 * decides whether later saves are allowed, moving a corrupt file aside first. save adds the format
 * and version before an atomic write, and the m_writable flag set by load keeps an unreadable or
 * unmovable file from being written over.
 */
#include "core/practice/side_file.h"

#include "core/common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace lirra {

QJsonObject sentenceKeyToJson(const SentenceKey &key)
{
    return QJsonObject{{QStringLiteral("lesson"), key.lesson},
                       {QStringLiteral("start"), key.start},
                       {QStringLiteral("end"), key.end},
                       {QStringLiteral("text"), key.text}};
}

bool sentenceKeyFromJson(const QJsonObject &entry, SentenceKey *key)
{
    // The four members are read in order straight into key, so on a failure the members before the
    // bad one are already overwritten.
    QString *const parts[] = {&key->lesson, &key->start, &key->end, &key->text};
    const char *const names[] = {"lesson", "start", "end", "text"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = entry.value(QLatin1String(names[i]));
        if (!value.isString())
            return false;
        *parts[i] = value.toString();
    }
    return true;
}

namespace {
const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");
constexpr int Version = 1;
} // namespace

QString sideFilePath(const QString &dataFilePath, const QString &suffix)
{
    const QFileInfo info(dataFilePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    QString path = QDir(info.path()).filePath(base + suffix);
    // If the usual name would be the data file itself, the suffix is appended instead: "x.hard"
    // with ".hard" becomes "x.hard.hard", while "lesson.txt" gives "lesson.hard". A leading dot is
    // not taken as an extension, so ".profile" keeps its whole name as the base.
    if (path == dataFilePath || base + suffix == name)
        path = dataFilePath + suffix;
    return path;
}

SideFile::SideFile(QString path, QString format, QString what)
    : m_path(std::move(path)), m_format(std::move(format)), m_what(std::move(what))
{
}

SideFile::Status SideFile::inspect(const std::function<bool(const QJsonObject &, QString *)> &parse, QString *reason) const
{
    const QFileInfo info(m_path);
    // A dangling symbolic link does not exist for QFileInfo but is still an entry, so it goes on
    // to be read rather than counting as missing.
    if (!info.exists() && !info.isSymLink())
        return Status::Missing;
    QByteArray bytes;
    // A regular file over the limit is reported as corrupt before any read, so load moves it aside
    // rather than treating it as unreadable.
    if (info.isFile() && info.size() > MaxBytes) {
        *reason = QStringLiteral("file too large");
        return Status::Corrupt;
    }
    if (!readWholeFile(m_path, &bytes, reason, MaxBytes))
        return Status::Unreadable;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    const QJsonObject root = document.object();
    if (!document.isObject())
        *reason = parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("not an object");
    else if (root.value(FormatKey).toString() != m_format)
        *reason = QStringLiteral("not a %1 file").arg(m_format);
    else if (root.value(VersionKey).toInt(-1) != Version)
        *reason = QStringLiteral("unknown version");
    else if (parse(root, reason))
        return Status::Read;
    return Status::Corrupt;
}

QString SideFile::load(const std::function<bool(const QJsonObject &, QString *)> &parse)
{
    m_keptCopy.clear();
    // Each load starts writable; only the Unreadable case and a failed move aside turn that off.
    m_writable = true;
    QString reason;
    m_status = inspect(parse, &reason);
    switch (m_status) {
    case Status::Missing:
    case Status::Read:
        return {};
    case Status::Unreadable:
        m_writable = false;
        return QStringLiteral("%1文件无法读取：\n%2\n%3\n本次的%1不会存入文件。").arg(m_what, m_path, reason);
    case Status::Corrupt:
        break;
    }
    QString moveError;
    m_keptCopy = moveAside(&moveError);
    if (m_keptCopy.isEmpty()) {
        m_writable = false;
        return QStringLiteral("%1文件已损坏或不是本程序的文件：\n%2\n%3\n无法另存原文件（%4），本次的%1不会存入文件。")
            .arg(m_what, m_path, reason, moveError);
    }
    return QStringLiteral("%1文件已损坏或不是本程序的文件：\n%2\n%3\n原文件已另存为：\n%4\n%1将重新开始。")
        .arg(m_what, m_path, reason, m_keptCopy);
}

QString SideFile::moveAside(QString *error) const
{
    for (int n = 1; n <= 1000; ++n) {
        // Names are tried in order, ".bad", then ".bad.2" up to ".bad.1000", skipping any that
        // exist or are links; the first free name gets the rename, and a failed rename ends the
        // search.
        const QString target = n == 1 ? m_path + QStringLiteral(".bad") : m_path + QStringLiteral(".bad.%1").arg(n);
        const QFileInfo targetInfo(target);
        if (targetInfo.exists() || targetInfo.isSymLink())
            continue;
        QFile file(m_path);
        if (file.rename(target))
            return target;
        *error = file.errorString();
        return {};
    }
    *error = QStringLiteral("too many kept copies");
    return {};
}

QString SideFile::save(QJsonObject content)
{
    if (!m_writable)
        return QStringLiteral("%1没有存入文件：\n%2\n这个文件读不出来，为保留它，本次不写入。").arg(m_what, m_path);
    // Inserted last, these overwrite any "format" or "version" the caller put in content.
    content.insert(FormatKey, m_format);
    content.insert(VersionKey, Version);
    QString error;
    if (!writeFileAtomically(m_path, QJsonDocument(content).toJson(QJsonDocument::Indented), &error))
        return QStringLiteral("%1保存失败：\n%2\n%3").arg(m_what, m_path, error);
    // A successful write means the file now holds understood content, so a Missing or Corrupt
    // status becomes Read.
    m_status = Status::Read;
    return {};
}

} // namespace lirra

#pragma once
// A side file: what the program keeps about a course or a text library (hard sentences, scores)
// in a small file of its own beside it, so that the data file's bytes never change because of it.
// The content is a JSON object {"format": <name>, "version": 1, …}.
//
// A file that cannot be understood (not JSON, another program's, a later version, a bad entry, far
// too large) is never overwritten: it is moved aside to "<path>.bad" (".bad.2", … when taken) and
// the program starts afresh; when it cannot be moved, nothing is written over it while the
// program runs. A file that exists but cannot be read (no permission) is never written over
// either. Saves are atomic (a temporary file beside, flushed, renamed over).

#include "core/practice/sentence_key.h"

#include <QJsonObject>
#include <QString>

#include <functional>

namespace lirra {

// "<folder>/<name>.<suffix>" for "<folder>/<name>.<ext>", the side file with the given suffix
// (".hard", ".scores") of a course or library; never the data file itself.
QString sideFilePath(const QString &dataFilePath, const QString &suffix);

// A sentence's key in an entry of a side file: the members "lesson", "start", "end" and "text".
// The reader is false when one of them is missing or not a string.
QJsonObject sentenceKeyToJson(const SentenceKey &key);
bool sentenceKeyFromJson(const QJsonObject &entry, SentenceKey *key);

class SideFile {
public:
    enum class Status {
        Missing,    // no file yet: start empty, save when there is something to keep
        Read,       // read and understood
        Unreadable, // exists but cannot be read: nothing is saved over it
        Corrupt,    // not understood; moved aside (keptCopy) or, when that failed, left alone
    };
    // Far beyond any real side file: 10,000 sentences take about 2 MB.
    static constexpr qint64 MaxBytes = qint64(64) << 20;

    // what: the Chinese name of the content in messages ("难句记录", "跟读成绩").
    SideFile(QString path, QString format, QString what);

    const QString &path() const { return m_path; }
    Status status() const { return m_status; }
    const QString &keptCopy() const { return m_keptCopy; }
    bool isWritable() const { return m_writable; }

    // Reads the file without changing anything (for a listing): Missing, Read, Unreadable or
    // Corrupt, with the reason in *reason.
    Status inspect(const std::function<bool(const QJsonObject &, QString *)> &parse, QString *reason) const;

    // Reads the file; parse gets the object and fills the caller's data, returning false (and a
    // reason) when the content is bad, after which the caller's data is to be emptied. Returns
    // the message for the learner, empty when there is nothing to tell.
    QString load(const std::function<bool(const QJsonObject &, QString *)> &parse);

    // Writes content (with the format and version added) atomically. Returns the message for the
    // learner when it fails or is refused, else empty.
    QString save(QJsonObject content);

private:
    QString moveAside(QString *error) const;

    QString m_path;
    QString m_format;
    QString m_what;
    Status m_status = Status::Missing;
    QString m_keptCopy;
    bool m_writable = true;
};

} // namespace lirra

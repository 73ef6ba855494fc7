#pragma once
// The study log of a data folder ("<data>/study.log", see study_log_line.h for its lines). It is
// only ever added to: each counted play appends one line and flushes it, so a crash loses at most
// the play in progress. Nothing else in the data folder changes because of it.

#include "core/stats/study_log_line.h"

#include <QString>

namespace lirra {

class StudyLog {
public:
    explicit StudyLog(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    // Appends one line. A new (or empty) log first gets its header with the entry's time. When
    // the last line was torn by a crash (no line feed at the end), a line feed comes first, so
    // the torn line stays one unreadable line and the new one stays whole. False (reason in
    // *error) when the file cannot be opened or written; the log is then as it was, or holds at
    // most a torn last line.
    bool append(const StudyLogEntry &entry, QString *error = nullptr) const;

private:
    QString m_path;
};

} // namespace lirra

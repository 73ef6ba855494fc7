/*
 * Stands in for the file dialog port. Each open or save call records a Request with its kind,
 * title, folder and filter, then takes the next queued answer. Once the queue runs out it returns
 * an empty string, as a cancel would.
 */
#pragma once
// File dialogs answered from a queue; every request is kept.

#include "core/common/file_dialog_port.h"

#include <QFileInfo>
#include <QStringList>

namespace lirra::test {

class FakeFileDialogs : public FileDialogPort {
public:
    struct Request {
        QString kind; // "open" or "save"
        QString title;
        QString folder;
        QString filter;
    };

    QString openFileName(const QString &title, const QString &folder, const QString &filter) override
    {
        requests.append({QStringLiteral("open"), title, folder, filter});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString saveFileName(const QString &title, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override
    {
        requests.append({QStringLiteral("save"), title, folder, filter});
        QString name = answers.isEmpty() ? QString() : answers.takeFirst();
        // A chosen name without a suffix gets the default one, so "notes" with "lrt" becomes
        // "notes.lrt". A name such as "a.txt" is kept, and an empty (cancelled) answer stays
        // empty. The default suffix is not recorded in the Request.
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QLatin1Char('.') + defaultSuffix;
        return name;
    }

    QStringList answers; // empty string: cancelled
    QList<Request> requests;
};

} // namespace lirra::test

#pragma once
// The first-start copy of the demo material into the data folder.
//
// Every file of the demo tree is copied to the same relative path under the data folder unless it
// was copied there before or something already stands there: a file of the user is never
// overwritten. Each file is written atomically (a temporary file renamed into place), so a full
// disk or an unwritable folder leaves no half file; such a file is left out and tried again at
// the next start, and the copy goes on with the other files.
//
// A marker file in the data folder lists the relative paths that have been copied once (or were
// found already present), so a demo file the user deleted stays deleted, while files that a
// later demo adds still arrive.
//
// replaceable names files that are replaced even though they exist, when their bytes are exactly
// the given ones (the untouched new-library template that earlier versions put where the demo
// library now goes).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace lirra {

struct DemoCopyReport {
    bool treeFound = false; // the demo folder exists and holds files
    QStringList copied;     // relative paths written now (including replaced ones)
    QStringList failed;     // relative paths that could not be written, with the reason
};

// The name of the marker file in the data folder.
QString demoMarkerFileName();

DemoCopyReport copyDemoTree(const QString &demoFolder, const QString &dataFolder,
                            const QHash<QString, QByteArray> &replaceable = {});

} // namespace lirra

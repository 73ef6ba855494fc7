#pragma once
// The course list: every "*.yin" file of the course folder, sorted by file name; the course name
// is the file name without its last four characters (".yin").

#include <QString>
#include <QStringList>

namespace lirra {

QStringList courseFileNames(const QString &courseFolder);

QString courseNameOfFile(const QString &fileName);

} // namespace lirra

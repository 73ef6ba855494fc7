/*
 * Lists a folder's course files in name order and makes a course name by dropping the last four
 * characters. A file name shorter than four characters gives an empty course name.
 */
#include "core/learner/course_list.h"

#include <QDir>

namespace lirra {

QStringList courseFileNames(const QString &courseFolder)
{
    return QDir(courseFolder).entryList({QStringLiteral("*.yin")}, QDir::Files, QDir::Name);
}

QString courseNameOfFile(const QString &fileName)
{
    return fileName.left(qMax<qsizetype>(0, fileName.size() - 4));
}

} // namespace lirra

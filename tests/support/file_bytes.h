#pragma once

#include <QByteArray>
#include <QFile>

namespace lirra::test {

// The whole file, or empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace lirra::test

#pragma once
// A throw-away data, cache and config folder for a test.

#include "core/common/app_paths.h"

#include <QTemporaryDir>

namespace lirra::test {

struct TempEnv {
    QTemporaryDir dir;
    AppPaths paths{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                   dir.filePath(QStringLiteral("config"))};
    QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace lirra::test

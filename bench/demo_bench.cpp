// The demo material: its size, the time `lirra-tool demo build` takes to make it (a whole process,
// as the build runs it) and the time the first start takes to copy it into an empty data folder.
// Targets: demo ≤ 2 MB; generation ≤ 10 s; first-start copy ≤ 50 ms.
// Usage: demo_bench [BUILD_DIR]  (default: the build tree this bench belongs to)

#include "core/common/demo_tree_copy.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace lirra;

namespace {

qint64 treeBytes(const QString &root)
{
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString build = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/..";
    const QString demo = build + "/share/lirra/demo";
    const QString tool = build + "/bin/lirra-tool";

    const qint64 bytes = treeBytes(demo);
    if (bytes == 0) {
        std::fprintf(stderr, "no demo in %s\n", qPrintable(demo));
        return 1;
    }
    std::printf("demo size:              %8.2f MB   (target ≤ 2 MB)\n", bytes / 1048576.0);

    QList<qint64> generation;
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir out;
        QElapsedTimer clock;
        clock.start();
        const int rc = QProcess::execute(tool, {"demo", "build", out.filePath("demo")});
        generation << clock.elapsed();
        if (rc != 0) {
            std::fprintf(stderr, "lirra-tool demo build failed (%d)\n", rc);
            return 1;
        }
    }
    std::printf("generation (median of 3): %6lld ms   (target ≤ 10000 ms)\n", static_cast<long long>(median(generation)));

    QList<qint64> copies;
    for (int round = 0; round < 9; ++round) {
        QTemporaryDir data;
        QElapsedTimer clock;
        clock.start();
        const DemoCopyReport report = copyDemoTree(demo, data.path());
        copies << clock.nsecsElapsed() / 1000;
        if (!report.failed.isEmpty()) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(report.failed.join("; ")));
            return 1;
        }
    }
    std::printf("first-start copy (median of 9): %6.1f ms   (target ≤ 50 ms)\n", median(copies) / 1000.0);
    return 0;
}

// Load and save of a generated text library: 1,000 lessons with 19 marks and a 2 KB RTF text
// each (20,000 nodes), plus smaller and larger sizes to show that the cost grows linearly.
// Target: load + save under 100 ms for 20,000 nodes. The warm figures are the best of 5 rounds in
// this process; beside them, the first load in a fresh process (a child of this one that loads
// the file once), as a user's first open of the library meets it.

#include "core/common/time_caption.h"
#include "core/repeater/text_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace lirra;

namespace {

LibraryContent generate(int lessons, int marksPerLesson)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n");
    while (rtf.size() < 1024) // 1,024 UTF-16 code units: 2 KB in the file
        rtf += QStringLiteral("\\par \\'a1\\'be000:000\\'a1\\'bf This is a sentence.\r\n");
    rtf.truncate(1024);
    LibraryContent c;
    for (int l = 0; l < lessons; ++l) {
        NodeRecord lesson;
        lesson.setCaptionText(QStringLiteral("/home/learner/media/lesson %1.mp3").arg(l + 1));
        lesson.setRichTextString(rtf);
        c.nodes << lesson;
        const qint16 lessonIndex = static_cast<qint16>(std::min(c.nodes.size(), qsizetype(32767)));
        for (int m = 0; m < marksPerLesson; ++m) {
            NodeRecord mark;
            mark.relation = NodeRecord::RelationChild;
            mark.relativeIndex = lessonIndex;
            mark.setCaptionText(captionFromTenths(m * 37));
            mark.setRichTextString(QStringLiteral(" "));
            c.nodes << mark;
        }
    }
    c.savedTextLength.resize(c.nodes.size());
    c.spareLong.resize(c.nodes.size());
    return c;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Figures {
    double loadMs = 1e9;
    double saveMs = 1e9;
    qint64 fileBytes = 0;
};

Figures measure(const QString &path, int lessons)
{
    TextLibrary library;
    library.content() = generate(lessons, 19);
    library.setCurrentPath(path);
    Figures f;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        library.save();
        f.saveMs = std::min(f.saveMs, t.nsecsElapsed() / 1e6);
        TextLibrary loaded;
        loaded.setCurrentPath(path);
        t.restart();
        if (!loaded.load()) {
            std::fprintf(stderr, "load failed\n");
            return f;
        }
        f.loadMs = std::min(f.loadMs, t.nsecsElapsed() / 1e6);
    }
    f.fileBytes = QFileInfo(path).size();
    return f;
}

// The first load in a fresh process: this program run again with --load-once, which prints the
// milliseconds of its one load.
double coldLoadMs(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-once"), path});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--load-once") {
        TextLibrary library;
        library.setCurrentPath(QString::fromLocal8Bit(argv[2]));
        QElapsedTimer t;
        t.start();
        if (!library.load())
            return 1;
        std::printf("%.3f\n", t.nsecsElapsed() / 1e6);
        return 0;
    }
    QTemporaryDir dir;
    std::printf("%-8s %-10s %10s %10s %12s %14s %14s\n", "nodes", "bytes", "load ms", "save ms", "total ms",
                "ns per byte", "cold load ms");
    Figures main;
    double mainCold = 0;
    for (int lessons : {250, 500, 1000, 2000}) {
        const QString path = dir.filePath(QStringLiteral("bench.lrt"));
        const Figures f = measure(path, lessons);
        const double cold = coldLoadMs(path);
        std::printf("%-8d %-10lld %10.2f %10.2f %12.2f %14.2f %14.2f\n", lessons * 20,
                    static_cast<long long>(f.fileBytes), f.loadMs, f.saveMs, f.loadMs + f.saveMs,
                    (f.loadMs + f.saveMs) * 1e6 / double(f.fileBytes), cold);
        if (lessons == 1000) {
            main = f;
            mainCold = cold;
        }
    }
    std::printf("\n20,000 nodes: load + save %.2f ms warm, %.2f ms with the first load in a fresh "
                "process (target < 100 ms)\n",
                main.loadMs + main.saveMs, mainCold + main.saveMs);
    std::printf("peak memory of the whole run: %.1f MB\n", peakRssKb() / 1024.0);
    return 0;
}

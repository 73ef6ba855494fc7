// lirra-tool as a user meets it: whole processes, timed from outside (whole_process.h).
//   tool_bench [rounds=15]
// - `yin dump` of a small course (2 lessons of 10 sentences): median and worst wall time.
//   Target: at most 50 ms, the start-up of a tool that loads no media library.
// - `yin dump` of courses of 16 and 64 MB: wall time (linear in the size) and peak memory.
//   Target: peak memory at most 2 × the file's size.
// - `export` of a library of 200,000 nodes chained sibling to sibling. Target: at most 1 s.

#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "core/repeater/library_codec.h"
#include "whole_process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace lirra;
using namespace lirra::bench;

namespace {

QByteArray course(int lessons, int sentencesPerLesson)
{
    QList<CourseRecord> records;
    for (int l = 1; l <= lessons; ++l) {
        CourseRecord header{CourseRecord::KindLessonHeader, 0, CourseRecord::ExportedHeaderState, {}, {}};
        header.setLabelText(QStringLiteral("H:\\real\\media\\第%1课.mp3").arg(l));
        records.append(header);
        for (int s = 0; s < sentencesPerLesson; ++s) {
            CourseRecord sentence;
            sentence.setLabelText(QString::number(s * 37));
            sentence.setBodyText(QStringLiteral("This is sentence number %1 of lesson %2, read slowly. "
                                                "这是第%2课的第%1句，请慢慢读。").arg(s + 1).arg(l));
            records.append(sentence);
        }
    }
    return encodeCourse(records);
}

// The first 32,767 nodes each follow the one before as its sibling (the farthest a 16-bit index
// reaches); every later one follows node 32,767. Every node is a lesson.
QByteArray chainedLibrary(int nodes)
{
    LibraryContent c;
    c.nodes.reserve(nodes);
    for (int i = 0; i < nodes; ++i) {
        NodeRecord n;
        n.relation = NodeRecord::RelationSibling;
        n.relativeIndex = qint16(std::min(i, 32767));
        n.setCaptionText(QStringLiteral("%1.mp3").arg(i));
        c.nodes << n;
    }
    c.savedTextLength.resize(nodes);
    c.spareLong.resize(nodes);
    return encodeLibrary(c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString tool = QStringLiteral(LIRRA_TOOL);
    QTemporaryDir dir;

    const QString small = dir.filePath(QStringLiteral("small.yin"));
    writeFileAtomically(small, course(2, 10));
    std::vector<double> wall;
    double peak = 0;
    for (int r = 0; r < rounds; ++r) {
        const ProcessFigures f = runWholeProcess({tool, QStringLiteral("yin"), QStringLiteral("dump"), small});
        if (f.exitCode != 0) {
            std::fprintf(stderr, "yin dump failed\n");
            return 1;
        }
        wall.push_back(f.wallMs);
        peak = std::max(peak, f.peakMb);
    }
    std::printf("yin dump, small course (%d rounds): median %.1f ms, worst %.1f ms, peak %.1f MB "
                "(target <= 50 ms)\n",
                rounds, median(wall), *std::max_element(wall.begin(), wall.end()), peak);

    for (int lessons : {70, 280}) {
        const QString path = dir.filePath(QStringLiteral("big.yin"));
        writeFileAtomically(path, course(lessons, 1000));
        const double mb = QFileInfo(path).size() / 1048576.0;
        const ProcessFigures f = runWholeProcess({tool, QStringLiteral("yin"), QStringLiteral("dump"), path});
        std::printf("yin dump, %5.1f MB course: %7.0f ms, peak %6.1f MB = %.2f x the file (target <= 2 x)%s\n",
                    mb, f.wallMs, f.peakMb, f.peakMb / mb, f.exitCode == 0 ? "" : " FAILED");
    }

    const QString library = dir.filePath(QStringLiteral("chain.lrt"));
    writeFileAtomically(library, chainedLibrary(200000));
    const ProcessFigures exported = runWholeProcess(
        {tool, QStringLiteral("export"), library, dir.filePath(QStringLiteral("chain.yin"))});
    std::printf("export, 200,000 chained nodes (%.1f MB): %.0f ms (target <= 1000 ms)%s\n",
                QFileInfo(library).size() / 1048576.0, exported.wallMs, exported.exitCode == 0 ? "" : " FAILED");
    return 0;
}

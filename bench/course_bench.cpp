// Figures for the course file: load + lesson list of a course of 200 lessons × 100 sentences
// (target under 50 ms); export of a text library of 20,000 nodes (target under 500 ms).

#include "core/common/atomic_file.h"
#include "core/learner/course.h"
#include "core/learner/course_export.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"
#include "core/common/time_caption.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace lirra;

namespace {

// Each timing repeats this many times and keeps the fastest run.
constexpr int Runs = 10;

// One lesson header followed by its sentences per lesson, so reserve needs 200 * (100 + 1) = 20200
// records. Headers carry a media path and the bodies mix English and Chinese, so the encoder gets
// non-ASCII text.
QList<CourseRecord> makeCourse(int lessons, int sentencesPerLesson)
{
    QList<CourseRecord> records;
    records.reserve(lessons * (sentencesPerLesson + 1));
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
    return records;
}

template <typename Work>
double bestMs(Work work)
{
    // Starts far above any real run, so the first run always replaces it.
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void benchCourseLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.yin"));
    const QByteArray bytes = encodeCourse(makeCourse(200, 100));
    // Written once, outside the timing; each timed run loads the same file.
    writeFileAtomically(path, bytes);
    qsizetype rows = 0;
    // Times load and lesson list together, the figure the 50 ms target is for; rows only feeds the
    // printout.
    const double loadMs = bestMs([&] {
        Course course;
        course.loadCourse(path);
        rows = fillLessonList(course.records()).size();
    });
    Course course;
    course.loadCourse(path);
    const QList<LessonRow> lessons = fillLessonList(course.records());
    // lessons is never empty here, since the course has 200 headers.
    const double openMs = bestMs([&] { lessonSentences(course.records(), lessons.last().index); });
    std::printf("course load + lesson list, 200 lessons x 100 sentences (%lld bytes, %lld rows): "
                "%.2f ms (target < 50 ms)\n",
                static_cast<long long>(bytes.size()), static_cast<long long>(rows), loadMs);
    std::printf("sentence lists of one lesson: %.3f ms\n", openMs);
}

// 200 lessons of 99 marks each: 20,000 nodes. Each lesson text is RTF holding its marks and
// sentences, then a note.
TextLibrary makeLibrary()
{
    TextLibrary library;
    LibraryContent &c = library.content();
    for (int l = 0; l < 200; ++l) {
        // Node indexes are one-based: this is the index the lesson node gets when appended.
        const qint16 lessonIndex = qint16(c.nodes.size() + 1);
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs18 ");
        NodeRecord lesson;
        lesson.setCaptionText(QStringLiteral("H:\\real\\media\\lesson%1.mp3").arg(l + 1));
        lesson.relativeIndex = 1;
        c.nodes.append(lesson);
        // Each lesson adds 1 + 99 nodes, so 200 lessons give 20,000.
        for (int m = 0; m < 99; ++m) {
            const QString caption = captionFromTenths(qint64(m) * 47);
            rtf += QStringLiteral("\\u12304?%1\\u12305? Sentence %2 of this lesson is read aloud. "
                                  "\\u36825?\\u26159?\\u21477?\\u23376?\\par ").arg(caption).arg(m + 1);
            NodeRecord mark;
            mark.setCaptionText(caption);
            mark.relation = m == 0 ? NodeRecord::RelationChild : NodeRecord::RelationSibling;
            // The first mark points at its lesson as a child; each later mark points at the
            // previous mark, whose one-based index equals nodes.size() before this append: in
            // lesson 1, mark 1 gets 2.
            mark.relativeIndex = m == 0 ? lessonIndex : qint16(c.nodes.size());
            c.nodes.append(mark);
        }
        rtf += QStringLiteral("<\\u22791?\\u27880?>A note.\\par }");
        // The RTF is only complete after the loop, so it is set on the lesson node afterwards
        // through lessonIndex - 1.
        c.nodes[lessonIndex - 1].setRichTextString(rtf);
    }
    // Both lists get one zero per node, the same count as nodes.
    c.savedTextLength = QList<qint32>(c.nodes.size(), 0);
    c.spareLong = QList<qint32>(c.nodes.size(), 0);
    return library;
}

void benchExport()
{
    const TextLibrary library = makeLibrary();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("media.yin"));
    // Every run writes to the same path.
    const double exportMs = bestMs([&] { exportCourse(library, path); });
    std::printf("export of a text library of %lld nodes: %.2f ms (target < 500 ms)\n",
                static_cast<long long>(library.nodeCount()), exportMs);
}

} // namespace

int main()
{
    benchCourseLoad();
    benchExport();
    return 0;
}

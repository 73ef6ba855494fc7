// Figures for the course file: load + lesson list of a course of 200 lessons × 100 sentences
// (target under 50 ms).

#include "core/common/atomic_file.h"
#include "core/learner/course.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace lirra;

namespace {

constexpr int Runs = 10;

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
    writeFileAtomically(path, bytes);
    qsizetype rows = 0;
    const double loadMs = bestMs([&] {
        Course course;
        course.loadCourse(path);
        rows = fillLessonList(course.records()).size();
    });
    Course course;
    course.loadCourse(path);
    const QList<LessonRow> lessons = fillLessonList(course.records());
    const double openMs = bestMs([&] { lessonSentences(course.records(), lessons.last().index); });
    std::printf("course load + lesson list, 200 lessons x 100 sentences (%lld bytes, %lld rows): "
                "%.2f ms (target < 50 ms)\n",
                static_cast<long long>(bytes.size()), static_cast<long long>(rows), loadMs);
    std::printf("sentence lists of one lesson: %.3f ms\n", openMs);
}

} // namespace

int main()
{
    benchCourseLoad();
    return 0;
}

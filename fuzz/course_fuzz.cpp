// Feeds arbitrary bytes to the course reader and the lesson lists. A file read whole in the
// current layout must encode back to the bytes it was read from (minus ignored trailing bytes).

#include "core/learner/course_codec.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lirra::CourseDecoding course;
    QString error;
    if (!lirra::decodeCourse(bytes, &course, &error))
        return 0;
    if (course.whole && course.layout == lirra::CourseLayout::Current
        && !bytes.startsWith(lirra::encodeCourse(course.records)))
        std::abort();
    for (const lirra::LessonRow &row : lirra::fillLessonList(course.records)) {
        const lirra::LessonSentences lists = lirra::lessonSentences(course.records, row.index);
        if (lists.active.size() != row.sentences)
            std::abort();
    }
    return 0;
}

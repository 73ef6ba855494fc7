/*
 * Builds the key-to-sentence table from either kind of file, chosen by the .lrt suffix. Library
 * nodes that yield a key give their lesson and an empty text. Course sentences give their lesson
 * name and English part.
 */
#include "listed_sentences.h"

#include "tool_commands.h"

#include "core/learner/course.h"
#include "core/learner/course_sentence_key.h"
#include "core/repeater/library_sentence_key.h"
#include "core/repeater/text_library.h"

namespace lirra::tool {

bool listSentences(const QString &path, QHash<SentenceKey, ListedSentence> *sentences)
{
    // The suffix test ignores case, so .LRT also counts as a library; any other name is read as a
    // course.
    if (path.endsWith(QLatin1String(".lrt"), Qt::CaseInsensitive)) {
        TextLibrary library;
        library.setCurrentPath(path);
        QString error;
        if (!library.load(&error)) {
            printError(QStringLiteral("%1: cannot read library: %2\n").arg(path, error));
            return false;
        }
        for (qsizetype position = 0; position < library.nodeCount(); ++position) {
            if (const std::optional<SentenceKey> key = librarySentenceKey(library, position))
                sentences->insert(*key, {key->lesson, QString()});
        }
        return true;
    }
    CourseDecoding course;
    if (!readCourseReporting(path, &course))
        return false;
    const QList<LessonRow> lessons = fillLessonList(course.records);
    forEachCourseSentence(course.records, lessons, [&](int lesson, const SentenceRow &row, const SentenceKey &key) {
        // A later sentence with an equal key replaces the earlier one, as QHash::insert does.
        sentences->insert(key, {lessons[lesson].name, row.english});
    });
    return true;
}

} // namespace lirra::tool

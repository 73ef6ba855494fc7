#include "json_writer.h"
#include "tool_commands.h"

#include "core/learner/course.h"
#include "core/learner/course_sentence_key.h"
#include "core/practice/hard_queue_file.h"
#include "core/practice/side_file.h"
#include "core/repeater/library_sentence_key.h"
#include "core/repeater/text_library.h"

#include <QDate>
#include <QFileInfo>

namespace lirra::tool {

namespace {

struct Listed {
    QString lesson;
    QString text;
};

// The sentences of a course (lesson name, English part) or a library (lesson caption, no text)
// by their keys; false (message printed) when the file cannot be read.
bool sentencesOf(const QString &path, QHash<SentenceKey, Listed> *sentences)
{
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
        sentences->insert(key, {lessons[lesson].name, row.english});
    });
    return true;
}

} // namespace

int runHard(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1Char('-'))) {
        printError(QStringLiteral("usage: lirra-tool hard COURSE.yin|LIBRARY.lrt\n"));
        return 2;
    }
    const QString path = arguments[0];
    QHash<SentenceKey, Listed> sentences;
    if (!sentencesOf(path, &sentences))
        return 1;
    const SideFile file(sideFilePath(path, HardFileSuffix), HardFileFormat, QStringLiteral("难句记录"));
    HardQueue queue;
    QString reason;
    const SideFile::Status status =
        file.inspect([&](const QJsonObject &o, QString *e) { return hardQueueFromJson(o, &queue, e); }, &reason);
    if (status == SideFile::Status::Unreadable || status == SideFile::Status::Corrupt) {
        printError(QStringLiteral("%1: cannot read hard sentences: %2\n").arg(file.path(), reason));
        return 1;
    }
    const QDate today = QDate::currentDate();
    QStringList items;
    qint64 changed = 0;
    for (const HardEntry &entry : queue.entries()) {
        const auto it = sentences.constFind(entry.key);
        if (it == sentences.cend()) {
            ++changed;
            continue;
        }
        const QDate next = HardQueue::nextReviewDay(entry);
        items << JsonObject()
                     .addString(QStringLiteral("lesson"), it->lesson)
                     .addString(QStringLiteral("start"), entry.key.start)
                     .addString(QStringLiteral("text"), it->text)
                     .add(QStringLiteral("step"), entry.step)
                     .add(QStringLiteral("next"), next.isValid() ? jsonString(next.toString(Qt::ISODate)) : QStringLiteral("null"))
                     .add(QStringLiteral("due"), HardQueue::isDue(entry, today) ? QStringLiteral("true") : QStringLiteral("false"))
                     .add(QStringLiteral("mastered"), entry.mastered ? QStringLiteral("true") : QStringLiteral("false"))
                     .render();
    }
    printOut(JsonObject()
                 .addString(QStringLiteral("file"), file.path())
                 .add(QStringLiteral("sentences"), jsonArray(items))
                 .add(QStringLiteral("changed"), changed)
                 .render()
             + QLatin1Char('\n'));
    return 0;
}

} // namespace lirra::tool

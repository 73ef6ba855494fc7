/*
 * Implements the yin sub-command, which takes a verb and one course file. dump writes every raw
 * record of the course as JSON. lessons writes each lesson with its active and deleted sentence
 * rows. resave loads the course through Course and saves it again. Read failures pass through
 * reportRead, which prints the message; a file that is cut short still continues, with a warning.
 */
#include "json_writer.h"
#include "tool_commands.h"

#include "core/common/atomic_file.h"
#include "core/common/code_page.h"
#include "core/learner/course.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"

namespace lirra::tool {

namespace {

// An absent label or body becomes JSON null rather than an empty string, so a missing field and an
// empty one stay distinguishable in the output.
QString textOrNull(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return QStringLiteral("null");
    return jsonString(fromUtf16Le(*bytes));
}

// False (message printed) when the file cannot be read at all; a file cut short is read as far
// as it goes, with a warning.
bool reportRead(const QString &path, bool read, const CourseDecoding &decoding, const QString &error)
{
    if (!read) {
        printError(QStringLiteral("%1: cannot read course: %2\n").arg(path, error));
        return false;
    }
    // A partial read still returns true, so callers go on with decoding.readCount of the
    // decoding.announcedCount records.
    if (!decoding.whole)
        printError(QStringLiteral("%1: warning: only %2 of %3 records could be read: %4\n")
                       .arg(path).arg(decoding.readCount).arg(decoding.announcedCount).arg(decoding.problem));
    return true;
}


// Writes each record as it is read, so that memory stays near the file's size: a first walk over
// the file's bytes counts the records, a second writes them.
int yinDump(const QString &path)
{
    QByteArray bytes;
    CourseDecoding course;
    QString error;
    // readWholeFile caps the size at MaxDataFileBytes. If it fails, && skips visitCourse. The
    // first walk drops each record through the empty lambda and only fills course and error.
    const bool read = readWholeFile(path, &bytes, &error, MaxDataFileBytes)
                      && visitCourse(bytes, [](const CourseRecord &) {}, &course, &error);
    if (!reportRead(path, read, course, error))
        return 1;
    JsonStream out;
    out.beginObject();
    // CourseLayout::Current prints "new"; any other layout prints "old".
    out.add(QStringLiteral("layout"),
            jsonString(course.layout == CourseLayout::Current ? QStringLiteral("new") : QStringLiteral("old")));
    // This is the count actually read, which on a truncated file is lower than the announced
    // count.
    out.add(QStringLiteral("recordCount"), qint64(course.readCount));
    out.beginArray(QStringLiteral("records"));
    qint64 index = 0;
    // The second walk goes over the same bytes and writes each record as soon as it arrives. index
    // is post-incremented, so the first record gets 0.
    visitCourse(bytes, [&](const CourseRecord &r) {
        out.addItem(JsonObject()
                        .add(QStringLiteral("index"), index++)
                        .add(QStringLiteral("kind"), r.kind)
                        .add(QStringLiteral("learnedCount"), r.learnedCount)
                        .add(QStringLiteral("state"), r.state)
                        .add(QStringLiteral("label"), textOrNull(r.label))
                        .add(QStringLiteral("body"), textOrNull(r.body))
                        .render());
    }, &course, &error);
    // The two end calls close the records array and then the outer object, in reverse order of
    // opening.
    out.end();
    out.end();
    out.write(QStringLiteral("\n"));
    return 0;
}

// Renders each row as a JSON object and joins them into one JSON array string, which is used as an
// already-rendered value.
QString sentenceRows(const QList<SentenceRow> &rows)
{
    QStringList items;
    for (const SentenceRow &row : rows) {
        items << JsonObject()
                     .add(QStringLiteral("number"), row.number)
                     .add(QStringLiteral("index"), row.index)
                     .add(QStringLiteral("learned"), row.learned)
                     .addString(QStringLiteral("english"), row.english)
                     .addString(QStringLiteral("chinese"), row.chinese)
                     .render();
    }
    return jsonArray(items);
}

int yinLessons(const QString &path)
{
    CourseDecoding course;
    if (!readCourseReporting(path, &course))
        return 1;
    JsonStream out;
    out.beginObject();
    out.beginArray(QStringLiteral("lessons"));
    // Sentences are looked up by lesson.index, not by lesson.number, and split into active and
    // deleted rows.
    for (const LessonRow &lesson : fillLessonList(course.records)) {
        const LessonSentences sentences = lessonSentences(course.records, lesson.index);
        out.addItem(JsonObject()
                       .add(QStringLiteral("number"), lesson.number)
                       .add(QStringLiteral("index"), lesson.index)
                       .add(QStringLiteral("learned"), lesson.learned)
                       .add(QStringLiteral("sentences"), lesson.sentences)
                       .addString(QStringLiteral("name"), lesson.name)
                       .add(QStringLiteral("rows"), sentenceRows(sentences.active))
                       .add(QStringLiteral("deleted"), sentenceRows(sentences.deleted))
                       .render());
    }
    out.end();
    out.end();
    out.write(QStringLiteral("\n"));
    return 0;
}

int yinResave(const QString &path)
{
    Course course;
    const CourseLoadReport report = course.loadCourse(path);
    // resave refuses any course that was not read whole, so a truncated file is never written back
    // shorter.
    if (!report.read || !report.whole) {
        printError(QStringLiteral("%1: cannot read course: %2\n").arg(path, report.problem));
        return 1;
    }
    // An older-layout course is saved only when loadCourse reports that it was upgraded; otherwise
    // the report's problem is printed and the exit code is 1.
    if (report.layout == CourseLayout::Older && !report.upgraded) {
        printError(QStringLiteral("%1: %2\n").arg(path, report.problem));
        return 1;
    }
    QString error;
    if (!course.saveCourse(&error)) {
        printError(QStringLiteral("%1: cannot write: %2\n").arg(path, error));
        return 1;
    }
    return 0;
}

} // namespace

// Other commands share this through tool_commands.h. The error text is local and only ends up in
// the printed message.
bool readCourseReporting(const QString &path, CourseDecoding *decoding)
{
    QString error;
    return reportRead(path, readCourseFile(path, decoding, &error), *decoding, error);
}

int runYin(const QStringList &arguments)
{
    const QString verb = arguments.value(0);
    // Exactly a verb and one file are accepted. Any other count or an unknown verb falls through
    // to the usage message with exit code 2.
    if (arguments.size() == 2) {
        if (verb == QLatin1String("dump"))
            return yinDump(arguments[1]);
        if (verb == QLatin1String("lessons"))
            return yinLessons(arguments[1]);
        if (verb == QLatin1String("resave"))
            return yinResave(arguments[1]);
    }
    printError(QStringLiteral("usage: lirra-tool yin dump FILE | yin lessons FILE | yin resave FILE\n"));
    return 2;
}

} // namespace lirra::tool

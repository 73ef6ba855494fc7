// lirra-tool subtitles: lessons from LRC and SRT files and back.

#include "tool_commands.h"

#include "core/common/atomic_file.h"
#include "core/learner/course.h"
#include "core/learner/lesson_list.h"
#include "core/repeater/text_library.h"
#include "core/subtitles/course_subtitles.h"
#include "core/subtitles/subtitle_file.h"
#include "core/subtitles/subtitle_lesson.h"

#include <QFileInfo>

namespace lirra::tool {

namespace {

const char *const Usage = "usage: lirra-tool subtitles import IN.lrc|IN.srt LIBRARY.lrt MEDIA\n"
                          "       lirra-tool subtitles export LIBRARY.lrt NODE OUT.lrc|OUT.srt [--length-ms N]\n"
                          "       lirra-tool subtitles export-course COURSE.yin LESSON OUT.srt [--length-ms N]\n";

// Prints the usage text and returns 2, the usage-error code.
int usage()
{
    printError(QString::fromUtf8(Usage));
    return 2;
}

// Prints the message with a newline and returns 1, the failure code.
int failWith(const QString &message)
{
    printError(message + QLatin1Char('\n'));
    return 1;
}

// A whole number from 1 up, else nullopt.
std::optional<qint64> positiveNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // toLongLong fails on empty or non-numeric text, so "0", "-3" and "abc" all give nullopt.
    return ok && value >= 1 ? std::optional<qint64>(value) : std::nullopt;
}

// The optional "--length-ms N" after `fixed` arguments: -1 when absent; nullopt when malformed.
std::optional<qint64> lengthOption(const QStringList &arguments, qsizetype fixed)
{
    // With fixed 3: three arguments give -1; five ending in "--length-ms 2000" give 2000; four
    // arguments, or a bad number, give nullopt.
    if (arguments.size() == fixed)
        return -1;
    if (arguments.size() == fixed + 2 && arguments[fixed] == QLatin1String("--length-ms"))
        return positiveNumber(arguments[fixed + 1]);
    return std::nullopt;
}

bool loadLibrary(TextLibrary &library, const QString &path, QString *message)
{
    // The path is set on the library first; load and save both take no path.
    library.setCurrentPath(path);
    QString error;
    if (library.load(&error))
        return true;
    *message = QStringLiteral("%1: cannot read text library: %2").arg(path, error);
    return false;
}

int writeCues(const QList<SubtitleCue> &cues, const QString &outPath, SubtitleFormat format)
{
    // An empty cue list writes no file and fails with 1.
    if (cues.isEmpty())
        return failWith(QStringLiteral("the lesson has no sentence to write; %1 not written").arg(outPath));
    QString error;
    if (!writeFileAtomically(outPath, writeSubtitles(cues, format), &error))
        return failWith(QStringLiteral("%1: cannot write: %2").arg(outPath, error));
    printError(QStringLiteral("%1: %2 cues\n").arg(outPath).arg(cues.size()));
    return 0;
}

int importSubtitles(const QStringList &arguments)
{
    if (arguments.size() != 3)
        return usage();
    const QString &in = arguments[0];
    const QString &libraryPath = arguments[1];
    // The media file is checked only after the subtitle file parses, and its absolute path is what
    // the lesson stores.
    const QFileInfo media(arguments[2]);
    QString error;
    const std::optional<QList<SubtitleCue>> cues = readSubtitleFile(in, &error);
    if (!cues)
        return failWith(error);
    if (!media.isFile())
        return failWith(QStringLiteral("%1: no such media file").arg(arguments[2]));
    TextLibrary library;
    if (!loadLibrary(library, libraryPath, &error))
        return failWith(error);
    // Gives the index of the new lesson node, or nullopt when the library has no room; the failure
    // message reports the cue count plus two nodes.
    const std::optional<qsizetype> lesson =
        appendSubtitleLesson(library.content(), media.absoluteFilePath(), *cues);
    if (!lesson)
        return failWith(QStringLiteral("%1: the library has no room for %2 more nodes").arg(libraryPath).arg(cues->size() + 2));
    if (!library.save(&error))
        return failWith(QStringLiteral("%1: cannot write: %2").arg(libraryPath, error));
    // The lesson number is 1-based, and the marks are the nodes after the lesson node: lesson
    // index 4 in a library of 10 nodes prints lesson 5 with 5 marks.
    printError(QStringLiteral("%1: lesson %2 added with %3 marks\n")
                   .arg(libraryPath)
                   .arg(*lesson + 1)
                   .arg(library.nodeCount() - *lesson - 1));
    return 0;
}

int exportSubtitles(const QStringList &arguments)
{
    const std::optional<qint64> lengthMs = lengthOption(arguments, 3);
    // The arguments are LIBRARY NODE OUT; NODE is 1-based, and the format is chosen from OUT's
    // suffix.
    const std::optional<qint64> node = arguments.size() >= 3 ? positiveNumber(arguments[1]) : std::nullopt;
    const std::optional<SubtitleFormat> format =
        arguments.size() >= 3 ? subtitleFormatOfPath(arguments[2]) : std::nullopt;
    // Any malformed part, including a wrong argument count, is a usage error.
    if (!lengthMs || !node || !format)
        return usage();
    TextLibrary library;
    QString error;
    if (!loadLibrary(library, arguments[0], &error))
        return failWith(error);
    // NODE is 1-based, so it may equal nodeCount; the index handed on is NODE - 1.
    if (*node > library.nodeCount())
        return failWith(QStringLiteral("%1: no node %2 (the library has %3)").arg(arguments[0]).arg(*node).arg(library.nodeCount()));
    return writeCues(cuesOfLesson(library, *node - 1, *lengthMs), arguments[2], *format);
}

int exportCourseSubtitles(const QStringList &arguments)
{
    const std::optional<qint64> lengthMs = lengthOption(arguments, 3);
    const std::optional<qint64> lesson = arguments.size() >= 3 ? positiveNumber(arguments[1]) : std::nullopt;
    // Only SRT output is allowed for a course lesson; any other suffix is a usage error.
    if (!lengthMs || !lesson || subtitleFormatOfPath(arguments[2]) != SubtitleFormat::Srt)
        return usage();
    CourseDecoding course;
    QString error;
    if (!readCourseFile(arguments[0], &course, &error))
        return failWith(QStringLiteral("%1: cannot read course: %2").arg(arguments[0], error));
    // LESSON counts the rows of the lesson list, and each row's index points at that lesson's
    // record in the course.
    const QList<LessonRow> rows = fillLessonList(course.records);
    if (*lesson > rows.size())
        return failWith(QStringLiteral("%1: no lesson %2 (the course has %3)").arg(arguments[0]).arg(*lesson).arg(rows.size()));
    return writeCues(cuesOfCourseLesson(course.records, rows[*lesson - 1].index, *lengthMs), arguments[2],
                     SubtitleFormat::Srt);
}

} // namespace

// The first argument picks the action and the rest are passed on without it; an unknown or missing
// action is a usage error.
int runSubtitles(const QStringList &arguments)
{
    const QString action = arguments.value(0);
    if (action == QLatin1String("import"))
        return importSubtitles(arguments.mid(1));
    if (action == QLatin1String("export"))
        return exportSubtitles(arguments.mid(1));
    if (action == QLatin1String("export-course"))
        return exportCourseSubtitles(arguments.mid(1));
    return usage();
}

} // namespace lirra::tool

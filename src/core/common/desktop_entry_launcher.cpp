/*
 * Turns a desktop entry's window name and optional file into settings writes and a process
 * replacement. launch checks the window, then the file, and passes it by suffix to openLibrary or
 * openCourse. Both decode the whole file before they write any setting. Every accepted path ends
 * in start, which returns only when replacing the process failed; every rejected path goes through
 * refuse, which passes the text to say and returns 1.
 */
#include "core/common/desktop_entry_launcher.h"

#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "core/learner/course_list.h"
#include "core/repeater/library_codec.h"

#include <QDir>
#include <QFileInfo>

namespace lirra {

namespace {

// The size limit handed to readWholeFile for both libraries and courses.
constexpr qint64 LargestDataFile = qint64(1) << 30;

} // namespace

DesktopEntryLauncher::DesktopEntryLauncher(AppPaths paths, SettingsStore settings, ProgramStarter &starter, QString program,
                                 std::function<bool()> anyInstanceRuns, std::function<void(const QString &)> say)
    : m_paths(std::move(paths)), m_settings(std::move(settings)), m_starter(starter), m_program(std::move(program)),
      m_anyInstanceRuns(std::move(anyInstanceRuns)), m_say(std::move(say))
{
}

int DesktopEntryLauncher::launch(const QString &window, const QString &file)
{
    // The window is checked before the file, so an unknown window returns 2 even when a valid file
    // is given.
    if (window != QLatin1String("learner") && window != QLatin1String("repeater")) {
        m_say(QStringLiteral("unknown window \"%1\": learner or repeater").arg(window));
        return 2;
    }
    if (file.isEmpty())
        return start(window == QLatin1String("repeater") ? QStringList{QStringLiteral("repeater")} : QStringList{});
    const QFileInfo info(file);
    if (!info.exists())
        return refuse(QStringLiteral("%1: no such file").arg(file));
    if (!info.isFile())
        return refuse(QStringLiteral("%1: not a regular file").arg(file));
    // The suffix is lowercased, so "Book.LRT" is opened as a text library.
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("lrt"))
        return openLibrary(info.absoluteFilePath());
    if (suffix == QLatin1String("yin"))
        return openCourse(info.absoluteFilePath());
    return refuse(QStringLiteral("%1: neither a text library (.lrt) nor a course (.yin)").arg(file));
}

int DesktopEntryLauncher::start(const QStringList &arguments)
{
    QString error;
    // replaceProcess returns only when it failed, so reaching the next line always means nothing
    // started, with the reason in error.
    m_starter.replaceProcess(m_program, arguments, &error);
    return refuse(QStringLiteral("%1: cannot start: %2").arg(m_program, error));
}

int DesktopEntryLauncher::refuse(const QString &why)
{
    m_say(why);
    return 1;
}

int DesktopEntryLauncher::openLibrary(const QString &path)
{
    QByteArray bytes;
    QString error;
    LibraryContent content;
    // The decode runs only after a successful read, and both report into the same error. A file
    // that fails either step leaves "reallrt" unwritten.
    if (!readWholeFile(path, &bytes, &error, LargestDataFile) || !decodeLibrary(bytes, &content, &error))
        return refuse(QStringLiteral("%1: not a readable text library: %2").arg(path, error));
    m_settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("reallrt"), path);
    return start({path});
}

int DesktopEntryLauncher::openCourse(const QString &path)
{
    QByteArray bytes;
    QString error;
    CourseDecoding decoding;
    if (!readWholeFile(path, &bytes, &error, LargestDataFile) || !decodeCourse(bytes, &decoding, &error))
        return refuse(QStringLiteral("%1: not a readable course: %2").arg(path, error));
    // The course decoded but is not whole, so its own problem text is reported instead of error.
    if (!decoding.whole)
        return refuse(QStringLiteral("%1: not a readable course: %2").arg(path, decoding.problem));
    const QFileInfo info(path);
    // canonicalFilePath is empty when the course folder does not exist, which the check below
    // treats as outside the folder. Comparing canonical paths makes links and relative parts of
    // the given path irrelevant.
    const QString folder = QFileInfo(m_paths.courseFolder()).canonicalFilePath();
    // This index in the course list is what "file1" stores; it is -1 when the file name is not
    // listed.
    const qsizetype position = courseFileNames(m_paths.courseFolder()).indexOf(info.fileName());
    if (folder.isEmpty() || info.canonicalPath() != folder || position < 0)
        m_say(QStringLiteral("%1 is not in the course folder %2: the learner opens its current course")
                  .arg(path, m_paths.courseFolder()));
    else if (m_anyInstanceRuns())
        m_say(QStringLiteral("Lirra is already running: the learner keeps its current course"));
    else
        m_settings.save(QStringLiteral("tavo"), QStringLiteral("bookboot"), QStringLiteral("file1"), QString::number(position));
    // Every branch above starts the program without an argument; only the saved setting differs.
    return start({});
}

} // namespace lirra

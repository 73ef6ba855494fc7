/*
 * Drives DesktopEntryLauncher through a table of windows and files. Each row sets up libraries,
 * courses and broken files in a temporary environment and runs launch. It then checks the exit
 * code, whether and how the program would have been restarted, the two settings launch may write,
 * and a phrase in its messages. RecordingStarter takes the place of replacing the process, so
 * launch returns to the test instead.
 */
#include "core/common/desktop_entry_launcher.h"
#include "core/learner/course_codec.h"
#include "core/repeater/library_codec.h"
#include "support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace lirra;

namespace {

class RecordingStarter : public ProgramStarter {
public:
    // Records the program and arguments and reports an error, as if replacing the process failed;
    // that is why rows that start expect exit code 1.
    void replaceProcess(const QString &program, const QStringList &arguments, QString *error) override
    {
        started = true;
        this->program = program;
        this->arguments = arguments;
        *error = QStringLiteral("recorded only");
    }
    bool started = false;
    QString program;
    QStringList arguments;
};

// Creates the parent folders first, since some files lie below folders that may not exist yet.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One encoded lesson header record makes a course the launcher can decode.
QByteArray smallCourse()
{
    CourseRecord header;
    header.kind = CourseRecord::KindLessonHeader;
    header.setLabelText(QStringLiteral("one.mp3"));
    return encodeCourse({header});
}

} // namespace

class DesktopEntryLauncherTest : public QObject {
    Q_OBJECT
private slots:
    void launch_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("file");     // relative to the temp folder; "" = none
        QTest::addColumn<bool>("running");     // another instance runs
        QTest::addColumn<int>("exitCode");     // 1 with the recording starter when it started
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reallrt");  // expected setting; "=" = the file's absolute path
        QTest::addColumn<QString>("file1");
        QTest::addColumn<QString>("note");     // part of the expected message

        const QStringList none;
        QTest::newRow("learner without file") << "learner" << "" << false << 1 << true << none << "" << "" << "recorded only";
        // Only the repeater gets a window argument; the learner is started with none.
        QTest::newRow("repeater without file") << "repeater" << "" << false << 1 << true << QStringList{"repeater"} << "" << "" << "recorded only";
        // "=" in the arguments and in reallrt stands for the file's absolute path, filled in by
        // launch().
        QTest::newRow("library") << "repeater" << "lib.lrt" << false << 1 << true << QStringList{"="} << "=" << "" << "recorded only";
        QTest::newRow("library with spaces, quotes, Chinese") << "repeater" << "my \"own\" 课文 x.lrt" << true << 1 << true << QStringList{"="} << "=" << "" << "recorded only";
        QTest::newRow("library, upper-case suffix") << "repeater" << "LIB.LRT" << false << 1 << true << QStringList{"="} << "=" << "" << "recorded only";
        QTest::newRow("course of the course folder") << "learner" << "data/yinfile/b course.yin" << false << 1 << true << none << "" << "1" << "recorded only";
        // With an instance running the course is not chosen, so file1 stays empty, but the program
        // is still started.
        QTest::newRow("course while an instance runs") << "learner" << "data/yinfile/b course.yin" << true << 1 << true << none << "" << "" << "already running";
        QTest::newRow("course elsewhere") << "learner" << "elsewhere.yin" << false << 1 << true << none << "" << "" << "not in the course folder";
        // From here on the file is refused before anything starts, and no setting is written.
        QTest::newRow("missing file") << "repeater" << "missing.lrt" << false << 1 << false << none << "" << "" << "no such file";
        QTest::newRow("a folder") << "repeater" << "folder.lrt" << false << 1 << false << none << "" << "" << "not a regular file";
        QTest::newRow("undecodable course") << "learner" << "data/yinfile/broken.yin" << false << 1 << false << none << "" << "" << "not a readable course";
        QTest::newRow("undecodable library") << "repeater" << "broken.lrt" << false << 1 << false << none << "" << "" << "not a readable text library";
        QTest::newRow("other kind") << "repeater" << "notes.txt" << false << 1 << false << none << "" << "" << "neither a text library";
        // An unknown window name gives exit code 2.
        QTest::newRow("unknown window") << "recorder" << "" << false << 2 << false << none << "" << "" << "unknown window";
    }
    void launch()
    {
        QFETCH(QString, window);
        QFETCH(QString, file);
        QFETCH(bool, running);
        QFETCH(int, exitCode);
        QFETCH(bool, started);
        QFETCH(QStringList, arguments);
        QFETCH(QString, reallrt);
        QFETCH(QString, file1);
        QFETCH(QString, note);

        test::TempEnv env;
        QVERIFY(env.paths.ensureFolders());
        const QByteArray library = libraryTemplate();
        for (const QString &name : {QStringLiteral("lib.lrt"), QStringLiteral("LIB.LRT"), QStringLiteral("my \"own\" 课文 x.lrt")})
            writeFile(env.file(name), library);
        // Four zero bytes serve as a library that cannot be read.
        writeFile(env.file("broken.lrt"), QByteArray("\0\0\0\0", 4));
        writeFile(env.file("notes.txt"), "text");
        // A folder with a library suffix, for the not-a-regular-file row.
        QVERIFY(QDir().mkpath(env.file("folder.lrt")));
        for (const QString &name : {QStringLiteral("a.yin"), QStringLiteral("b course.yin")})
            writeFile(env.paths.courseFolder() + "/" + name, smallCourse());
        // Bytes the course decoder rejects, for the undecodable course row.
        writeFile(env.paths.courseFolder() + "/broken.yin", QByteArray("\x10\0\0\0\x40\xe2\x01\0", 8));
        writeFile(env.file("elsewhere.yin"), smallCourse());

        const SettingsStore settings(env.paths.configFolder());
        RecordingStarter starter;
        QStringList said;
        // The first lambda answers, per row, whether another instance runs; the second collects
        // every message line.
        DesktopEntryLauncher launcher(env.paths, settings, starter, "/opt/lirra/bin/lirra", [running] { return running; },
                                 [&said](const QString &line) { said << line; });
        const QString path = file.isEmpty() ? QString() : env.file(file);
        QCOMPARE(launcher.launch(window, path), exitCode);

        QCOMPARE(starter.started, started);
        if (started) {
            QCOMPARE(starter.program, QStringLiteral("/opt/lirra/bin/lirra"));
            QStringList expected = arguments;
            // Replaces each argument that is exactly "=" with the absolute path.
            expected.replaceInStrings(QRegularExpression("^=$"), QFileInfo(path).absoluteFilePath());
            QCOMPARE(starter.arguments, expected);
        }
        QCOMPARE(settings.get("mirlet", "Startup", "reallrt"), reallrt == "=" ? QFileInfo(path).absoluteFilePath() : reallrt);
        QCOMPARE(settings.get("tavo", "bookboot", "file1"), file1);
        // The messages are joined so the note may match any line, and they are printed when it
        // does not.
        QVERIFY2(said.join('\n').contains(note), qPrintable(said.join('\n')));
    }
};

QTEST_GUILESS_MAIN(DesktopEntryLauncherTest)
#include "desktop_entry_launcher_test.moc"

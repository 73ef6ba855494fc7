/*
 * Tests the tool's "stats" command end to end. Each test points the data and config folders at a
 * temporary folder through environment variables, then writes a course, a study plan, a setting
 * and a study log there with the core classes. It runs the tool as a separate process and checks
 * the JSON on its standard output, its exit code and its error text. ToolHome must exist before
 * anything is written, since every path comes from the environment it sets.
 */
#include "core/common/app_paths.h"
#include "core/common/settings_store.h"
#include "core/learner/course.h"
#include "core/learner/plan_file.h"
#include "core/stats/study_log.h"
#include "support/tool_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

namespace {

// The tool reads the data and config folders from the environment.
struct ToolHome {
    // Clears both variables so a later test, or a tool run outside a ToolHome, does not pick up a
    // folder that the QTemporaryDir has already deleted.
    ~ToolHome()
    {
        qunsetenv("LIRRA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    // Runs from the member initialiser of paths, so the variables are set and both folders exist
    // before the test body writes anything.
    static AppPaths setUp(const QTemporaryDir &dir)
    {
        qputenv("LIRRA_HOME", dir.filePath(u"data"_qs).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_qs).toUtf8());
        const AppPaths paths = AppPaths::fromEnvironment();
        paths.ensureFolders();
        return paths;
    }
    QTemporaryDir dir;
    // dir is declared before paths, so it is constructed first; setUp would read an unconstructed
    // QTemporaryDir if the two members were swapped.
    AppPaths paths = setUp(dir);
};

// Fixed December 2026 timestamps on the hour keep the log's days independent of the real clock;
// the tool is given --today to match.
QDateTime at(int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); }

// On a failed run the tool's stderr goes to the test log. Output that is not a JSON object yields
// an empty object, so the comparisons that follow fail instead of crashing.
QJsonObject statsOf(const QStringList &arguments)
{
    const test::ToolRun run = test::runTool(QStringList{u"stats"_qs} + arguments);
    if (run.exitCode != 0)
        qWarning("%s", run.err.constData());
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace

class StatsToolTest : public QObject {
    Q_OBJECT
private slots:
    void figuresOfTheLogAndOfACourse()
    {
        ToolHome home;
        // Two lessons of two sentences; lesson 1's first study done (N = 2 set for the course).
        QList<CourseRecord> records;
        // Each lesson is a header record followed by two sentence records labelled "0" and "20".
        for (int k = 1; k <= 2; ++k) {
            CourseRecord header;
            header.kind = CourseRecord::KindLessonHeader;
            header.setLabelText(QStringLiteral("第%1课.mp3").arg(k));
            records << header;
            for (int i = 0; i < 2; ++i) {
                CourseRecord sentence;
                sentence.setLabelText(QString::number(i * 20));
                sentence.setBodyText(u"Listen to this sentence.听这一句。"_qs);
                // Only lesson 1's sentences carry a learned count, so only lesson 1 reports
                // anything heard.
                sentence.learnedCount = k == 1 ? 2 : 0;
                records << sentence;
            }
        }
        Course course;
        course.resetCourse(home.paths.courseFilePath(u"课本"_qs), records);
        QVERIFY(course.saveCourse());
        // A plan built with 2, with the first progress slot set to 4, is the state that the
        // comment above calls slot (2,1) on plan day 2.
        StudyPlan plan(2);
        QList<qint32> progress(plan.slotCount(), 0);
        progress[0] = 4;
        QVERIFY(plan.adoptProgress(plan.slotCount(), progress));
        QVERIFY(QDir().mkpath(home.paths.courseMediaFolder(u"课本"_qs)));
        QVERIFY(savePlanFile(home.paths.planFilePath(u"课本"_qs), plan));
        // Stores the value "2" for this course, the N = 2 that the comment at the top of the test
        // refers to.
        SettingsStore(home.paths.configFolder()).save(u"tavo"_qs, u"课本"_qs, u"combotext0"_qs, u"2"_qs);

        const StudyLog log(home.paths.studyLogPath());
        // One entry on the 15th and two on the 16th give the day counts 1 and 2 in the third
        // column of "days".
        QVERIFY(log.append({at(15, 8), 1500, 1, 2, u"课本"_qs}));
        QVERIFY(log.append({at(16, 8), 2400, 1, 3, u"课本"_qs}));
        QVERIFY(log.append({at(16, 9), 1100, 1, 2, u"课本"_qs}));
        QVERIFY(log.append({at(20, 9), 1000, 1, 2, u"课本"_qs})); // after --today

        const QJsonObject s = statsOf({u"课本"_qs, u"--today"_qs, u"2026-12-17"_qs});
        // The 17th has no entry, yet the streak is still 2: the 15th and 16th are consecutive and
        // end the day before --today.
        QCOMPARE(s.value(u"days"_qs).toArray(),
                 QJsonArray({QJsonArray({u"2026-12-15"_qs, 2, 1}), QJsonArray({u"2026-12-16"_qs, 4, 2})}));
        QCOMPARE(s.value(u"streak"_qs).toInt(), 2);
        QCOMPARE(s.value(u"longest"_qs).toInt(), 2);
        const QJsonArray lessons = s.value(u"lessons"_qs).toArray();
        QCOMPARE(lessons.size(), 2);
        // The lesson's name is its header label without the ".mp3" extension.
        QCOMPARE(lessons[0].toObject(), QJsonObject({{u"lesson"_qs, 1}, {u"name"_qs, u"第1课"_qs}, {u"steps"_qs, 1},
                                                      {u"heard"_qs, 2}, {u"sentences"_qs, 2}}));
        QCOMPARE(lessons[1].toObject().value(u"heard"_qs).toInt(), 0);
        // Today's task is slot (2,1) on plan day 2; the last plan day is 35.
        QCOMPARE(s.value(u"planEnd"_qs).toString(), u"2027-01-19"_qs);
        // The one entry dated after --today, on the 20th, is counted here and kept out of "days".
        QCOMPARE(s.value(u"skipped"_qs).toObject().value(u"future"_qs).toInt(), 1);
        // "started" is the first day in the log, not the day of the first run.
        QCOMPARE(s.value(u"started"_qs).toString(), u"2026-12-15"_qs);

        // Without a course: the log's figures only.
        const QJsonObject bare = statsOf({u"--today"_qs, u"2026-12-17"_qs});
        // With no course argument, "lessons" is an empty array and "planEnd" is JSON null, not
        // missing.
        QCOMPARE(bare.value(u"lessons"_qs).toArray(), QJsonArray());
        QVERIFY(bare.value(u"planEnd"_qs).isNull());
    }

    // --png writes a calendar picture and still prints the same JSON figures. A single entry on
    // the 16th, with --today the 17th, gives a streak of 1.
    void thePictureIsDrawnWithoutTheFiguresCommandsLoadingGraphics()
    {
        ToolHome home;
        QVERIFY(StudyLog(home.paths.studyLogPath()).append({at(16, 8), 1500, 1, 2, u"课本"_qs}));
        const QString png = home.dir.filePath(u"calendar.png"_qs);
        const test::ToolRun run = test::runTool({u"stats"_qs, u"--png"_qs, png, u"--today"_qs, u"2026-12-17"_qs});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value(u"streak"_qs).toInt(), 1);
        const QByteArray bytes = test::fileBytes(png);
        // The eight-byte PNG signature comes first. Width and height follow as big-endian 32-bit
        // values at offsets 16 and 20, after the 4-byte length and 4-byte type of the IHDR chunk.
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        const auto bigEndian = [&](int at) {
            return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
                   | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
        };
        QVERIFY(bigEndian(16) > 800); // width
        QVERIFY(bigEndian(20) > 100); // height

        // The figures alone load no graphics library (the dynamic loader names every library it opens).
        qputenv("LD_DEBUG", "files");
        const test::ToolRun plain = test::runTool({u"stats"_qs, u"--today"_qs, u"2026-12-17"_qs});
        // Unset right after the run so that no later tool run floods its stderr with loader
        // output.
        qunsetenv("LD_DEBUG");
        QCOMPARE(plain.exitCode, 0);
        // Checking for the core library first shows that the loader output was actually captured,
        // so the absence of the GUI library means something.
        QVERIFY(plain.err.contains("libQt6Core"));
        QVERIFY(!plain.err.contains("libQt6Gui"));
    }

    // Exit code 2 marks a usage error: an impossible date (month 13), two course names or an
    // unknown option. Exit code 1 marks a course that does not exist.
    void badArgumentsAndFilesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("a date that is none") << QStringList{u"--today"_qs, u"2026-13-01"_qs} << 2;
        QTest::newRow("two courses") << QStringList{u"甲"_qs, u"乙"_qs} << 2;
        QTest::newRow("an unknown option") << QStringList{u"--svg"_qs, u"x"_qs} << 2;
        QTest::newRow("no such course") << QStringList{u"没有这门课"_qs} << 1;
    }
    // Every refused case must explain itself on stderr and print no JSON on stdout.
    void badArgumentsAndFilesAreRefused()
    {
        QFETCH(QStringList, arguments);
        ToolHome home;
        const test::ToolRun run = test::runTool(QStringList{u"stats"_qs} + arguments);
        QTEST(run.exitCode, "exitCode");
        QVERIFY(!run.err.isEmpty());
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(StatsToolTest)
#include "stats_tool_test.moc"

/*
 * Tests the start-up module: how command-line words become one argument, and how the demo tree is
 * copied into the data folder on the first start. It also checks that Main opens the learner
 * window without an argument and the repeater with one, and that a second learner is refused.
 * TempEnv gives each test its own data, config and lock folders. FakeMediaFactory and
 * RecordingMessageSink keep media and messages inside the test. The repeater is also checked on a
 * library file it cannot read: it stays empty, reports once and leaves the file as it was.
 */
#include "startup/real_module1.h"

#include "core/repeater/text_library.h"
#include "gui/learner/learner_window.h"
#include "gui/repeater/repeater_window.h"
#include "support/fakes/fake_media_factory.h"
#include "support/file_bytes.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace lirra;
using namespace lirra::realModule1;

namespace {
// If the file cannot be opened, QVERIFY fails the test but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
namespace {
// Every tool button of a window, the tool bars' own overflow buttons included, has a name.
bool everyToolButtonIsNamed(const QWidget *window)
{
    // A button counts as named if it has either an accessible name or visible text.
    for (const QToolButton *button : window->findChildren<QToolButton *>())
        if (button->accessibleName().isEmpty() && button->text().isEmpty())
            return false;
    return true;
}
} // namespace

} // namespace

class RealModule1Test : public QObject {
    Q_OBJECT
    const test::FakeMediaFactory media;
private slots:
    // The first word, the program name, is always dropped. The rest are joined with single spaces
    // and trimmed, so " a", "b " gives "a b". Quotes pass through unchanged.
    void commandLineTail_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("tail");
        QTest::newRow("none") << QStringList{"lirra"} << "";
        QTest::newRow("blanks only count as none") << QStringList{"lirra", "  ", " "} << "";
        QTest::newRow("one") << QStringList{"lirra", "x.lrt"} << "x.lrt";
        QTest::newRow("blank inside kept whole") << QStringList{"lirra", "/my lessons/a b.lrt"} << "/my lessons/a b.lrt";
        QTest::newRow("several joined, trimmed") << QStringList{"lirra", " a", "b "} << "a b";
        QTest::newRow("quotes kept") << QStringList{"lirra", "\"q\""} << "\"q\"";
    }
    void commandLineTail()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, tail);
        QCOMPARE(realModule1::commandLineTail(arguments), tail);
    }

    // The first start copies the demo tree; later starts leave the user's files alone.
    void firstStartCopiesTheDemo_data()
    {
        // The values are "" (an empty folder), template, edited, deleted and blocked; the branches
        // below set each one up.
        QTest::addColumn<QString>("before");  // what the data folder holds before the start
        QTest::addColumn<bool>("withTree");
        QTest::addColumn<QByteArray>("library"); // real.lrt afterwards ("" = absent)
        QTest::addColumn<QByteArray>("sound");   // demo/l1.mp3 afterwards ("" = absent)
        const QByteArray demoLibrary("demo library");
        const QByteArray demoSound("demo sound");
        QTest::newRow("fresh") << "" << true << demoLibrary << demoSound;
        QTest::newRow("template of an earlier start replaced") << "template" << true << demoLibrary << demoSound;
        QTest::newRow("edited library kept") << "edited" << true << QByteArray("mine") << demoSound;
        QTest::newRow("deleted files stay deleted") << "deleted" << true << QByteArray() << QByteArray();
        // With no demo tree the library is written from libraryTemplate(), and there is no sound.
        QTest::newRow("no tree: the template") << "" << false << libraryTemplate() << QByteArray();
        // A plain file named demo stands where the course folder would go. The library is still
        // copied, the sound is not, and the file keeps its bytes.
        QTest::newRow("unwritable folder: the rest still comes") << "blocked" << true << demoLibrary << QByteArray();
    }
    void firstStartCopiesTheDemo()
    {
        QFETCH(QString, before);
        QFETCH(bool, withTree);
        QFETCH(QByteArray, library);
        QFETCH(QByteArray, sound);
        test::TempEnv env;
        const QString demo = env.file("share/lirra/demo");
        if (withTree) {
            QDir().mkpath(demo + "/reallrt");
            QDir().mkpath(demo + "/demo");
            QDir().mkpath(demo + "/yinfile");
            writeFile(demo + "/reallrt/real.lrt", "demo library");
            writeFile(demo + "/demo/l1.mp3", "demo sound");
            writeFile(demo + "/yinfile/demo.yin", "demo course");
        }
        const QString data = env.paths.dataFolder();
        QDir().mkpath(data + "/reallrt");
        if (before == "template") {
            writeFile(env.paths.defaultLibraryPath(), libraryTemplate());
        } else if (before == "edited") {
            writeFile(env.paths.defaultLibraryPath(), "mine");
        } else if (before == "deleted") {
            // A full first start runs before the user deletes the two files. The start under test
            // must not bring them back.
            prepareDataFolder(env.paths, demo);
            QVERIFY(QFile::remove(env.paths.defaultLibraryPath()));
            QVERIFY(QFile::remove(data + "/demo/l1.mp3"));
        } else if (before == "blocked") {
            writeFile(data + "/demo", "a file where the course folder goes");
        }

        prepareDataFolder(env.paths, demo);

        QVERIFY(QFileInfo(env.paths.libraryFolder()).isDir());
        QVERIFY(QFileInfo(env.paths.courseFolder()).isDir());
        QCOMPARE(test::fileBytes(env.paths.defaultLibraryPath()), library);
        QCOMPARE(test::fileBytes(data + "/demo/l1.mp3"), sound);
        QCOMPARE(QFileInfo::exists(data + "/yinfile/demo.yin"), withTree);
        if (before == "blocked")
            QCOMPARE(test::fileBytes(data + "/demo"), QByteArray("a file where the course folder goes"));
        // No temporary file is left behind.
        QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << QDir(data).relativeFilePath(it.next());
        for (const QString &f : files)
            QVERIFY2(f == ".demo-copied" || f == "demo" || QStringList({"reallrt/real.lrt", "demo/l1.mp3", "yinfile/demo.yin"}).contains(f), qPrintable(f));
    }

    void withoutArgumentTheLearnerOpensOnce()
    {
        test::TempEnv env;
        const SettingsStore settings(env.paths.configFolder());
        // While this guard is alive, Main run with the second guard on the same lock folder
        // returns null instead of a window.
        InstanceGuard first(env.paths.instanceLockFolder());
        auto window = Main(QString(), env.paths, settings, first, media);
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("goodgirl"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Lirra之音 V3.1"));
        // The desktop matches the window to its entry (desktop file name, X11 window class).
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("lirra-learner"));
        QCOMPARE(qgetenv("RESOURCE_NAME"), QByteArray("lirra-learner"));
        QVERIFY(everyToolButtonIsNamed(window.get()));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        QVERIFY(window->windowState() & Qt::WindowMaximized);

        InstanceGuard second(env.paths.instanceLockFolder());
        QVERIFY(!Main(QString(), env.paths, settings, second, media));
    }

    // With an argument the repeater opens at the remembered node, then its start-up tick shows
    // node 1 of the same library; the argument is only stored.
    void withArgumentTheRepeaterOpens()
    {
        test::TempEnv env;
        // The demo folder given does not exist, so the data folder gets the template library.
        prepareDataFolder(env.paths, env.file("no demo"));
        // The template's lesson is found in the media folder, so no file dialog is asked for.
        writeFile(env.paths.mediaFolder() + QStringLiteral("/第60课.mp3"), QByteArray());
        const SettingsStore settings(env.paths.configFolder());
        // realindex is "2". The repeater still shows position 1 at first, and 0 after Timer6
        // fires.
        settings.save("mirlet", "Startup", "realindex", "2");
        InstanceGuard learnerGuard(env.paths.instanceLockFolder());
        // A learner holds the lock. An argument still opens the repeater, so the two can run side
        // by side.
        QVERIFY(learnerGuard.registerSoleInstance()); // a learner already runs

        InstanceGuard guard(env.paths.instanceLockFolder());
        auto window = Main("/some folder/x.lrt", env.paths, settings, guard, media);
        QVERIFY(window);
        auto *repeater = qobject_cast<RepeaterWindow *>(window.get());
        QVERIFY(repeater);
        QCOMPARE(repeater->windowTitle(), QStringLiteral("Lirra复读机 V3.0　　") + env.paths.defaultLibraryPath());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("lirra-repeater"));
        QVERIFY(everyToolButtonIsNamed(repeater));
        QVERIFY(repeater->windowState() & Qt::WindowMaximized);
        // The argument is only stored under filelrt; the title shows that the default library is
        // what was opened.
        QCOMPARE(settings.get("mirlet", "Startup", "filelrt"), QStringLiteral("/some folder/x.lrt"));
        // A fresh store: the default library is opened and remembered.
        QCOMPARE(settings.get("mirlet", "Startup", "reallrt"), env.paths.defaultLibraryPath());
        QCOMPARE(repeater->controller().selectedPosition(), 1);

        // Timer6 is a single-shot 10 ms timer started by the constructor. QTRY waits for the event
        // loop to fire it, after which it is no longer active.
        QTimer *timer6 = repeater->findChild<QTimer *>("Timer6");
        QVERIFY(timer6);
        QCOMPARE(timer6->interval(), 10);
        QVERIFY(timer6->isActive());
        QVERIFY(timer6->isSingleShot());
        QTRY_COMPARE_WITH_TIMEOUT(repeater->controller().selectedPosition(), 0, 5000);
        QVERIFY(!timer6->isActive());

        auto *tree = repeater->findChild<QTreeView *>("TreeView2");
        QCOMPARE(tree->model()->rowCount(), 1);
        const QModelIndex lesson = tree->model()->index(0, 0);
        // The single lesson row shows the path stored in the template, not the local media file.
        // Its first child reads 000:000.
        QCOMPARE(lesson.data().toString(), QStringLiteral("H:\\real\\media\\第60课.mp3"));
        QCOMPARE(tree->model()->index(0, 0, lesson).data().toString(), QStringLiteral("000:000"));
    }

    void unreadableLibraryLeavesAnEmptyRepeater()
    {
        test::TempEnv env;
        // ensureFolders only creates the folders, so the broken file below is the only library
        // there is.
        env.paths.ensureFolders();
        const SettingsStore settings(env.paths.configFolder());
        const QString path = env.file("broken.lrt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\0\0\0", 4));
        f.close();
        // A library of four zero bytes, plus a realindex that is not a number, must leave the
        // repeater with nothing selected (-1), an empty tree and exactly one message.
        settings.save("mirlet", "Startup", "reallrt", path);
        settings.save("mirlet", "Startup", "realindex", "not a number");
        test::RecordingMessageSink sink;
        RepeaterWindow::Ports ports;
        ports.clipPlayer = std::make_unique<test::FakeClipPlayer>();
        ports.messages = &sink;
        RepeaterWindow repeater(env.paths, settings, std::move(ports));
        QCOMPARE(repeater.controller().selectedPosition(), -1);
        QCOMPARE(repeater.findChild<QTreeView *>("TreeView2")->model()->rowCount(), 0);
        QCOMPARE(sink.messages.size(), 1);
        // Closing must not write an empty library over the unreadable one: the size is still 4.
        repeater.close();
        QCOMPARE(QFileInfo(path).size(), 4); // closing did not overwrite the unreadable file
    }
};

QTEST_MAIN(RealModule1Test)
#include "real_module1_test.moc"

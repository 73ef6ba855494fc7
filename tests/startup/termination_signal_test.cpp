#include "startup/real_module1.h"
#include "startup/signal_close.h"
#include "startup/termination_signals.h"

#include "gui/learner/learner_window.h"
#include "gui/repeater/repeater_window.h"
#include "support/fakes/fake_media_factory.h"
#include "support/temp_env.h"
#include "test_paths.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace lirra;

// A termination signal (the desktop logging out, Ctrl+C, a closed terminal) closes the main
// window as its close button does: the course, the plan and the library reach their files.
class TerminationSignalTest : public QObject {
    Q_OBJECT
    const test::FakeMediaFactory media;

private slots:
    void signalClosesTheWindowOrderly_data()
    {
        QTest::addColumn<QString>("tail"); // empty: the learner
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("learner, SIGTERM") << QString() << int(SIGTERM);
        QTest::newRow("learner, SIGINT") << QString() << int(SIGINT);
        QTest::newRow("learner, SIGHUP") << QString() << int(SIGHUP);
        QTest::newRow("repeater, SIGTERM") << QStringLiteral("repeater") << int(SIGTERM);
    }
    void signalClosesTheWindowOrderly()
    {
        QFETCH(QString, tail);
        QFETCH(int, signalNumber);
        test::TempEnv env;
        realModule1::prepareDataFolder(env.paths, QStringLiteral(LIRRA_DEMO_DIR));
        const SettingsStore settings(env.paths.configFolder());
        InstanceGuard guard(env.paths.instanceLockFolder());
        TerminationSignals termination;
        QVERIFY(termination.isInstalled());
        SignalClose close(termination);
        auto window = realModule1::Main(tail, env.paths, settings, guard, media);
        QVERIFY(window);
        QVERIFY(close.attach(window.get()));

        // The file the close writes: the learner's course, the repeater's library.
        const QString saved = tail.isEmpty() ? env.paths.courseFilePath(QStringLiteral("demo"))
                                             : env.paths.defaultLibraryPath();
        if (!tail.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<RepeaterWindow *>(window.get())->controller().selectedPosition(), 0, 5000);
        QVERIFY(QFile::remove(saved));

        // The real signal; the handler's byte is read in the event loop.
        ::kill(::getpid(), signalNumber);
        QTRY_VERIFY_WITH_TIMEOUT(close.signalled(), 20000);
        QVERIFY(!window->isVisible());
        QVERIFY2(QFileInfo::exists(saved), qPrintable(saved));
        if (tail.isEmpty())
            QCOMPARE(QFileInfo(saved).size(), QFileInfo(QStringLiteral(LIRRA_DEMO_DIR "/yinfile/demo.yin")).size());
    }

    // A signal while the window is still being made closes it as soon as it is there.
    void signalBeforeTheWindowIsThere()
    {
        test::TempEnv env;
        realModule1::prepareDataFolder(env.paths, QStringLiteral(LIRRA_DEMO_DIR));
        const SettingsStore settings(env.paths.configFolder());
        InstanceGuard guard(env.paths.instanceLockFolder());
        TerminationSignals termination;
        SignalClose close(termination);
        ::kill(::getpid(), SIGTERM);
        QTRY_VERIFY(close.signalled());
        auto window = realModule1::Main(QString(), env.paths, settings, guard, media);
        QVERIFY(window);
        QFile::remove(env.paths.courseFilePath(QStringLiteral("demo")));
        QVERIFY(!close.attach(window.get()));
        QVERIFY(!window->isVisible());
        QVERIFY(QFileInfo::exists(env.paths.courseFilePath(QStringLiteral("demo"))));
    }

    // The program itself, with its real media, started headless: SIGTERM ends it normally (not
    // killed by the signal) after the close saved the course. The time it took is printed.
    void theProgramEndsOnSigterm()
    {
        QTemporaryDir dir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LIRRA_HOME", dir.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SDL_AUDIODRIVER", "dummy");
        environment.remove("WAYLAND_DISPLAY");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(LIRRA_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // The handlers are in place before the data folder is prepared. Without a sound card the
        // window's load shows the mixer's message box, which the signal ends; the close follows.
        const QString course = dir.filePath("data/yinfile/demo.yin");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("data/.demo-copied")), 20000);
        const QDateTime before = QFileInfo(course).lastModified();
        QElapsedTimer elapsed;
        elapsed.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        qInfo("the program ended %lld ms after SIGTERM (target: within 1000 ms)", elapsed.elapsed());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFileInfo(course).lastModified() > before);
    }
};

QTEST_MAIN(TerminationSignalTest)
#include "termination_signal_test.moc"

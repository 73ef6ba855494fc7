#include "startup/real_module1.h"

#include "core/repeater/text_library.h"
#include "gui/learner/learner_window.h"
#include "gui/repeater/repeater_window.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace lirra;
using namespace lirra::realModule1;

namespace {
// Media fakes for the windows; no mixer, so no "cannot open the mixer" box blocks the test.
class FakeMediaFactory : public MediaFactory {
public:
    std::unique_ptr<ClipPlayer> createClipPlayer() const override { return std::make_unique<test::FakeClipPlayer>(); }
    std::unique_ptr<MultimediaControl> createMultimediaControl() const override
    {
        return std::make_unique<test::FakeMultimediaControl>();
    }
    std::unique_ptr<SpeechVoice> createSpeechVoice() const override { return std::make_unique<test::FakeSpeechVoice>(); }
    std::unique_ptr<Mixer> createMixer() const override { return nullptr; }
};
} // namespace

class RealModule1Test : public QObject {
    Q_OBJECT
    const FakeMediaFactory media;
private slots:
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

    void firstStartPreparesTheDataFolder()
    {
        test::TempEnv env;
        prepareDataFolder(env.paths);
        QFile library(env.paths.defaultLibraryPath());
        QVERIFY(library.open(QIODevice::ReadOnly));
        QCOMPARE(library.readAll(), libraryTemplate());
        // An existing library is never replaced.
        QVERIFY(TextLibrary().createLibrary(env.paths.defaultLibraryPath()));
        QFile::resize(env.paths.defaultLibraryPath(), 10);
        prepareDataFolder(env.paths);
        QCOMPARE(QFileInfo(env.paths.defaultLibraryPath()).size(), 10);
    }

    void withoutArgumentTheLearnerOpensOnce()
    {
        test::TempEnv env;
        const SettingsStore settings(env.paths.configFolder());
        InstanceGuard first(env.paths.instanceLockFolder());
        auto window = Main(QString(), env.paths, settings, first, media);
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("goodgirl"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Lirra之音 V3.1"));
        QVERIFY(window->windowState() & Qt::WindowMaximized);

        InstanceGuard second(env.paths.instanceLockFolder());
        QVERIFY(!Main(QString(), env.paths, settings, second, media));
    }

    // With an argument the repeater opens at the remembered node, then its start-up tick shows
    // node 1 of the same library; the argument is only stored.
    void withArgumentTheRepeaterOpens()
    {
        test::TempEnv env;
        prepareDataFolder(env.paths);
        const SettingsStore settings(env.paths.configFolder());
        settings.save("mirlet", "Startup", "realindex", "2");
        InstanceGuard learnerGuard(env.paths.instanceLockFolder());
        QVERIFY(learnerGuard.registerSoleInstance()); // a learner already runs

        InstanceGuard guard(env.paths.instanceLockFolder());
        auto window = Main("/some folder/x.lrt", env.paths, settings, guard, media);
        QVERIFY(window);
        auto *repeater = qobject_cast<RepeaterWindow *>(window.get());
        QVERIFY(repeater);
        QCOMPARE(repeater->windowTitle(), QStringLiteral("Lirra复读机 V3.0　　") + env.paths.defaultLibraryPath());
        QVERIFY(repeater->windowState() & Qt::WindowMaximized);
        QCOMPARE(settings.get("mirlet", "Startup", "filelrt"), QStringLiteral("/some folder/x.lrt"));
        // A fresh store: the default library is opened and remembered.
        QCOMPARE(settings.get("mirlet", "Startup", "reallrt"), env.paths.defaultLibraryPath());
        QCOMPARE(repeater->controller().selectedPosition(), 1);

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
        QCOMPARE(lesson.data().toString(), QStringLiteral("H:\\real\\media\\第60课.mp3"));
        QCOMPARE(tree->model()->index(0, 0, lesson).data().toString(), QStringLiteral("000:000"));
    }

    void unreadableLibraryLeavesAnEmptyRepeater()
    {
        test::TempEnv env;
        env.paths.ensureFolders();
        const SettingsStore settings(env.paths.configFolder());
        const QString path = env.file("broken.lrt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\0\0\0", 4));
        f.close();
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
        repeater.close();
        QCOMPARE(QFileInfo(path).size(), 4); // closing did not overwrite the unreadable file
    }
};

QTEST_MAIN(RealModule1Test)
#include "real_module1_test.moc"

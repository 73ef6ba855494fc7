/*
 * Tests PointTranslation, the switch that shows a dictionary tip for the word under a position. A
 * Fixture wires it to a settings store in a temporary folder, a recording message sink, a fake
 * dictionary and a runner that holds completions back. The switch state is stored under
 * mirlet/Startup/tdchinareal as "1" or "0", and switching on needs an installed dictionary. While
 * on, the first tipAt lookup starts one background load, and tips stay Keep until
 * ManualRunner::finish runs the completion. A completion that runs after the Fixture is destroyed
 * must not touch it.
 */
#include "core/dictionary/point_translation.h"

#include "core/common/background_runner.h"
#include "core/common/settings_store.h"
#include "core/dictionary/dictionary_source.h"
#include "support/recording_message_sink.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;

namespace {

// Serves sections indexed from 0 for 'a'. Only the 'r' section (17) holds an entry, whose line is
// the text a Show tip returns. Each request for section 0 bumps loads, which the tests read as the
// number of dictionary loads.
class FakeDictionary : public DictionarySource {
public:
    bool installed = true;
    int loads = 0;
    bool isInstalled() const override { return installed; }
    QString section(int letter) override
    {
        if (letter == 0)
            ++loads;
        if (letter == 'r' - 'a')
            return QStringLiteral("\r\nrun   跑\r\n");
        return QStringLiteral("\r\n");
    }
};

// Runs the work at once and keeps the completion until the test lets it run.
class ManualRunner : public BackgroundRunner {
public:
    // Completions are kept in the order their work ran, until finish calls them all.
    QList<std::function<void()>> pending;
    void run(std::function<void()> work, std::function<void()> done) override
    {
        work();
        pending.append(std::move(done));
    }
    void finish()
    {
        // Swaps the list out before calling, so a completion that queues new work adds to a fresh
        // list rather than the one being iterated.
        const auto calls = std::exchange(pending, {});
        for (const auto &c : calls)
            c();
    }
};

struct Fixture {
    QTemporaryDir dir;
    SettingsStore settings{dir.path()};
    test::RecordingMessageSink messages;
    FakeDictionary dictionary;
    ManualRunner runner;
    PointTranslation translation{settings, messages, dictionary, runner};
    // Reads back the persisted value that setChecked writes.
    QString stored() const { return settings.get(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("tdchinareal")); }
};

// As the lesson boxes give their text: paragraphs joined by CR LF.
const QString Text = QStringLiteral("We are running\r\nfast now");

} // namespace

class PointTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void switchOnAndOffIsRemembered()
    {
        Fixture f;
        // setChecked returns the state actually in effect, and that state is what gets stored.
        QVERIFY(f.translation.setChecked(true));
        QCOMPARE(f.stored(), "1");
        QVERIFY(!f.translation.setChecked(false));
        QCOMPARE(f.stored(), "0");
        QVERIFY(f.messages.messages.isEmpty());
    }

    void withoutDictionaryTheTickGoesAgain()
    {
        Fixture f;
        f.dictionary.installed = false;
        // With no dictionary, switching on is refused: false comes back, "0" is stored and exactly
        // one message explains why.
        QVERIFY(!f.translation.setChecked(true));
        QCOMPARE(f.stored(), "0");
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, QStringLiteral("必须安装《Lirra小字典》软件，此功能才可用！"));
    }

    void loadChecksTheDictionaryAgain_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("messages");
        QTest::newRow("on, installed") << "1" << true << true << 0;
        // A stored "1" is not taken as is. load checks the dictionary again, stays off and sends
        // one message.
        QTest::newRow("on, dictionary gone") << "1" << false << false << 1;
        QTest::newRow("off") << "0" << false << false << 0;
        // An empty setting means nothing is saved before load, so the switch stays off even though
        // the dictionary is installed.
        QTest::newRow("never set") << "" << true << false << 0;
    }
    void loadChecksTheDictionaryAgain()
    {
        QFETCH(QString, setting);
        QFETCH(bool, installed);
        QFETCH(bool, on);
        QFETCH(int, messages);
        Fixture f;
        if (!setting.isEmpty())
            f.settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("tdchinareal"), setting);
        f.dictionary.installed = installed;
        QCOMPARE(f.translation.load(), on);
        QCOMPARE(f.translation.isOn(), on);
        QCOMPARE(f.messages.messages.size(), messages);
    }

    void tipsOnceTheDictionaryIsLoaded()
    {
        Fixture f;
        int readyCalls = 0;
        f.translation.setReadyCallback([&] { ++readyCalls; });
        // Off: nothing changes and nothing loads.
        QCOMPARE(f.translation.tipAt(Text, 9).action, PointTranslation::Tip::Keep);
        QCOMPARE(f.dictionary.loads, 0);

        f.translation.setChecked(true);
        // The first lookup starts the load; until it is done nothing changes.
        QCOMPARE(f.translation.tipAt(Text, 9).action, PointTranslation::Tip::Keep);
        QCOMPARE(f.translation.tipAt(Text, 2).action, PointTranslation::Tip::Keep);
        // Two lookups before the load has finished still queue only one load.
        QCOMPARE(f.runner.pending.size(), 1);
        // Running the held completion is what marks the dictionary ready and fires the ready
        // callback, once.
        f.runner.finish();
        QVERIFY(f.translation.isDictionaryReady());
        QCOMPARE(readyCalls, 1);

        const PointTranslation::Tip tip = f.translation.tipAt(Text, 9);
        QCOMPARE(tip.action, PointTranslation::Tip::Show);
        QCOMPARE(tip.text, QStringLiteral("run   跑"));
        QCOMPARE(f.translation.tipAt(Text, 4).action, PointTranslation::Tip::Clear); // "are": no entry
        QCOMPARE(f.translation.tipAt(Text, 21).action, PointTranslation::Tip::Clear); // last word
        QCOMPARE(f.translation.tipAt(Text, -1).action, PointTranslation::Tip::Clear); // no character

        // Off and on again needs no new load.
        f.translation.setChecked(false);
        f.translation.setChecked(true);
        QCOMPARE(f.translation.tipAt(Text, 9).action, PointTranslation::Tip::Show);
        // loads stays 1 because the loaded dictionary survives switching off.
        QCOMPARE(f.dictionary.loads, 1);
    }

    void aLoadFinishingAfterTheEndIsDropped()
    {
        ManualRunner runner;
        {
            Fixture f;
            f.translation.setChecked(true);
            f.translation.tipAt(Text, 9);
            // Moves the held completion to a runner that outlives the Fixture, so it runs after
            // PointTranslation is destroyed.
            runner.pending = std::exchange(f.runner.pending, {});
        }
        runner.finish(); // must not touch the destroyed object
    }
};

QTEST_GUILESS_MAIN(PointTranslationTest)
#include "point_translation_test.moc"

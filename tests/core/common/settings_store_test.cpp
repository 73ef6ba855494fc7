/*
 * Checks SettingsStore, which keeps one INI file per application, named after it, in its folder,
 * and reads and writes values by application, section and key. Values must read back exactly after
 * reopening, whatever characters the section or value holds. A missing key or an unwritable folder
 * gives the caller's default.
 */
#include "core/common/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void missingKeyGivesReadersDefault()
    {
        QTemporaryDir dir;
        const SettingsStore store(dir.path());
        // The fourth argument is the default; leaving it out gives an empty string.
        QCOMPARE(store.get("tavo", "course", "combotext0", "5"), QStringLiteral("5"));
        QCOMPARE(store.get("tavo", "course", "combotext0"), QString());
    }

    // Course names become section names; every one must read back exactly, and must not
    // collide with another section or application.
    void anySectionNameRoundTrips_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Startup" << "H:\\real\\media\\第60课.mp3";
        QTest::newRow("slash") << "a/b" << "1";
        QTest::newRow("backslash") << "a\\b" << "2";
        QTest::newRow("brackets") << "[x]" << "3";
        QTest::newRow("equals semicolon hash") << "k=v;#c" << "4";
        QTest::newRow("spaces") << " new concept english 1 " << " padded ";
        QTest::newRow("chinese") << "新概念英语　第一册" << "第三课";
        // Percent signs must not be taken as escapes, in the section or in the value.
        QTest::newRow("percent") << "100%25" << "%41";
        // Even an empty section name must read back.
        QTest::newRow("empty section") << "" << "5";
        QTest::newRow("comma value") << "c" << "a, b, c";
        QTest::newRow("at value") << "d" << "@Invalid()";
        QTest::newRow("quote value") << "e" << "say \"hi\"";
        QTest::newRow("newline value") << "f" << "line1\r\nline2";
        QTest::newRow("empty value") << "g" << "";
    }
    void anySectionNameRoundTrips()
    {
        QFETCH(QString, section);
        QFETCH(QString, value);
        QTemporaryDir dir;
        {
            const SettingsStore store(dir.path());
            QVERIFY(store.save("tavo", section, "listview1no", value));
            // A neighbouring section, the name plus "x", must not overwrite the first value.
            QVERIFY(store.save("tavo", section + "x", "listview1no", "other"));
        }
        const SettingsStore reopened(dir.path());
        QCOMPARE(reopened.get("tavo", section, "listview1no", "default"), value);
        // The same section in another application's file is not found, so the default comes back.
        QCOMPARE(reopened.get("mirlet", section, "listview1no", "default"), QStringLiteral("default"));
    }

    void applicationsHaveTheirOwnFiles()
    {
        QTemporaryDir dir;
        const SettingsStore store(dir.path());
        store.save("mirlet", "Startup", "reallrt", "/a.lrt");
        store.save("AudioRecorder", "StartUp", "Rate", "11025");
        // Each application gets its own file, its name plus .ini.
        QVERIFY(QFile::exists(dir.filePath("mirlet.ini")));
        QVERIFY(QFile::exists(dir.filePath("AudioRecorder.ini")));
        QCOMPARE(store.get("mirlet", "Startup", "reallrt"), QStringLiteral("/a.lrt"));
        QCOMPARE(store.get("AudioRecorder", "StartUp", "Rate"), QStringLiteral("11025"));
        // Saving a key again replaces its value.
        QVERIFY(store.save("mirlet", "Startup", "reallrt", "/b.lrt"));
        QCOMPARE(store.get("mirlet", "Startup", "reallrt"), QStringLiteral("/b.lrt"));
    }

    void unwritableStoreIsSkippedSilently()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The store's folder would have to be below a plain file: nothing can be written.
        const SettingsStore store(dir.filePath("file/config"));
        // save reports false, and get falls back to the default.
        QVERIFY(!store.save("mirlet", "Startup", "filelrt", "x"));
        QCOMPARE(store.get("mirlet", "Startup", "filelrt", "none"), QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"

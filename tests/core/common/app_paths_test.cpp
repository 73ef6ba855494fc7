/*
 * Checks how AppPaths picks its data folder from the environment: LIRRA_HOME first, then an
 * absolute XDG_DATA_HOME plus lirra, else ~/.local/share/lirra. Every other path must be derived
 * from that folder or from XDG_CACHE_HOME. It also checks that ensureFolders creates the data
 * subfolders and the cache folder, and how resolveStoredPath maps stored paths onto real files.
 */
#include "core/common/app_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

class AppPathsTest : public QObject {
    Q_OBJECT
private slots:
    void environmentChoosesFolders_data()
    {
        QTest::addColumn<QString>("lirraHome");
        QTest::addColumn<QString>("xdgData");
        QTest::addColumn<QString>("expectedData");
        QTest::newRow("LIRRA_HOME wins") << "/srv/lirra" << "/x/data" << "/srv/lirra";
        QTest::newRow("XDG_DATA_HOME") << "" << "/x/data" << "/x/data/lirra";
        // An XDG_DATA_HOME of "rel" is not absolute, so it gives the same result as no variable at
        // all.
        QTest::newRow("relative XDG ignored") << "" << "rel" << QDir::homePath() + "/.local/share/lirra";
        QTest::newRow("home default") << "" << "" << QDir::homePath() + "/.local/share/lirra";
    }
    void environmentChoosesFolders()
    {
        QFETCH(QString, lirraHome);
        QFETCH(QString, xdgData);
        QFETCH(QString, expectedData);
        QProcessEnvironment env;
        if (!lirraHome.isEmpty())
            env.insert("LIRRA_HOME", lirraHome);
        if (!xdgData.isEmpty())
            env.insert("XDG_DATA_HOME", xdgData);
        // Set the same in every row, so both scratch WAV paths are known: "/x/cache" plus
        // "/lirra/" plus the file name.
        env.insert("XDG_CACHE_HOME", "/x/cache");
        const AppPaths paths = AppPaths::fromEnvironment(env);
        QCOMPARE(paths.dataFolder(), expectedData);
        QCOMPARE(paths.defaultLibraryPath(), expectedData + "/reallrt/real.lrt");
        QCOMPARE(paths.exportCoursePath(), expectedData + "/yinfile/media.yin");
        // The course folder sits beside yinfile/, so the exported course finds its lessons in media/.
        QCOMPARE(paths.courseMediaFolder("media"), paths.mediaFolder());
        // The plan file lies in a folder named after the course, here 课本, under the data folder.
        QCOMPARE(paths.planFilePath("课本"), expectedData + "/课本/fuduplan.ini");
        QCOMPARE(paths.repeaterScratchWav(), QStringLiteral("/x/cache/lirra/mp3file.wav"));
        QCOMPARE(paths.learnerScratchWav(), QStringLiteral("/x/cache/lirra/mp3towavfile.wav"));
    }

    void ensureFoldersMakesTheTree()
    {
        QTemporaryDir dir;
        const AppPaths paths(dir.filePath("data"), dir.filePath("cache"), dir.filePath("config"));
        QVERIFY(paths.ensureFolders());
        for (const char *sub : {"data/reallrt", "data/yinfile", "data/media", "cache"})
            QVERIFY2(QDir(dir.filePath(sub)).exists(), sub);
    }

    // A Windows path stored in a library is found under the data folder by its trailing parts.
    void resolveStoredPath()
    {
        QTemporaryDir dir;
        const AppPaths paths(dir.filePath("data"), dir.filePath("cache"), dir.filePath("config"));
        paths.ensureFolders();
        const QString media = dir.filePath("data/media/第60课.mp3");
        QFile f(media);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The Windows path's trailing media\第60课.mp3 matches data/media/第60课.mp3, which exists.
        QCOMPARE(paths.resolveStoredPath("H:\\real\\media\\第60课.mp3"), media);
        QCOMPARE(paths.resolveStoredPath(media), media);
        // A file from another folder is looked for in the media folder by its bare name.
        QCOMPARE(paths.resolveStoredPath("C:\\other\\第60课.mp3"), media);
        QCOMPARE(paths.resolveStoredPath("H:\\real\\media\\missing.mp3"), QString());
        // A stored path that climbs upward, a missing file and an empty path all resolve to an
        // empty string.
        QCOMPARE(paths.resolveStoredPath("..\\..\\etc\\passwd"), QString());
        QCOMPARE(paths.resolveStoredPath(""), QString());
    }
};

QTEST_GUILESS_MAIN(AppPathsTest)
#include "app_paths_test.moc"

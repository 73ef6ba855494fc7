// What an installation puts on a machine, installed from this build tree into a temporary prefix.

#include "test_paths.h"

#include <QDirIterator>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// exitCode stays -1 when the process did not end within the wait or did not exit normally; output
// holds stdout and stderr as one stream.
struct Run {
    int exitCode = -1;
    QByteArray output;
};

// Waits at most 300000 ms (five minutes). The output is read either way, so a run that timed out
// still shows what it had printed.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Merging the channels lets readAll return both streams interleaved, which the callers pass on
    // as the failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Run r;
    if (p.waitForFinished(300000))
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAll();
    return r;
}

// Lists only files, hidden ones included, at any depth, as sorted paths relative to root:
// root/bin/lirra becomes "bin/lirra".
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Each of these paths must exist under the prefix. Further files are allowed, but the loop over
// all files limits what they may be.
const QStringList InstalledFiles{
    "bin/lirra",
    "bin/lirra-tool",
    "lib/lirra/lirra-tool-decode.so",
    "lib/lirra/lirra-tool-media.so",
    "lib/lirra/lirra-tool-picture.so",
    "share/applications/lirra-learner.desktop",
    "share/applications/lirra-repeater.desktop",
    "share/icons/hicolor/128x128/apps/lirra.png",
    "share/icons/hicolor/16x16/apps/lirra.png",
    "share/icons/hicolor/256x256/apps/lirra.png",
    "share/icons/hicolor/32x32/apps/lirra.png",
    "share/icons/hicolor/48x48/apps/lirra.png",
    "share/icons/hicolor/64x64/apps/lirra.png",
    "share/icons/hicolor/scalable/apps/lirra.svg",
    "share/lirra/demo/reallrt/real.lrt",
    "share/lirra/demo/yinfile/demo.yin",
    "share/lirra/apt-install.sh",
    "share/lirra/install-dictionary.sh",
    "share/lirra/manual/about.md",
    "share/lirra/manual/index.md",
    "share/lirra/manual/install.md",
    "share/lirra/manual/learner.md",
    "share/lirra/manual/repeater.md",
    "share/man/man1/lirra-tool.1.gz",
    "share/man/man1/lirra.1.gz",
    "share/mime/packages/lirra.xml",
};

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private:
    // Removed with the test object once every slot has run.
    QTemporaryDir m_prefix;

private slots:
    void initTestCase()
    {
        // CMAKE_COMMAND and LIRRA_BUILD_DIR come from test_paths.h. This install runs once, before
        // every other slot, and every slot reads what it puts into m_prefix; on failure cmake's
        // own output becomes the message.
        const Run install = run(QStringLiteral(CMAKE_COMMAND), {"--install", LIRRA_BUILD_DIR, "--prefix", m_prefix.path()});
        QVERIFY2(install.exitCode == 0, install.output.constData());
    }

    void installsTheProgramsAndTheirData()
    {
        const QStringList files = filesUnder(m_prefix.path());
        for (const QString &f : InstalledFiles)
            QVERIFY2(files.contains(f), qPrintable(f));
        // Being present is not enough: the main program must carry an executable permission.
        QVERIFY(QFileInfo(m_prefix.filePath("bin/lirra")).isExecutable());
        qsizetype lessons = 0;
        for (const QString &f : files) {
            // Nothing of the tests, benchmarks or fuzz targets; only the two programs in bin/.
            QVERIFY2(!f.startsWith("bin/") || f == "bin/lirra" || f == "bin/lirra-tool", qPrintable(f));
            QVERIFY2(!f.contains("test") && !f.contains("bench") && !f.contains("fuzz"), qPrintable(f));
            // Counts only .mp3 files directly or deeper under share/lirra/demo/demo/; other demo
            // files add nothing.
            lessons += f.startsWith("share/lirra/demo/demo/") && f.endsWith(".mp3") ? 1 : 0;
        }
        QVERIFY(lessons >= 3);
        QVERIFY(!files.contains("share/lirra/demo/demo/fuduplan.ini"));
        // The manual pages are compressed (gzip magic).
        QFile man(m_prefix.filePath("share/man/man1/lirra.1.gz"));
        QVERIFY(man.open(QIODevice::ReadOnly));
        QCOMPARE(man.read(2), QByteArray("\x1f\x8b"));
    }

    void theFileTypesAreKnownByName()
    {
        // The first database of this process: it reads the prefix's MIME package.
        qputenv("XDG_DATA_DIRS", (m_prefix.filePath("share") + ":/usr/share").toUtf8());
        const QMimeDatabase db;
        // MatchExtension looks at the name alone, so the path need not exist; the space and the
        // non-ASCII name check that only the suffix decides.
        QCOMPARE(db.mimeTypeForFile("a b/第1课.lrt", QMimeDatabase::MatchExtension).name(), QStringLiteral("application/x-lirra-library"));
        QCOMPARE(db.mimeTypeForFile("demo.yin", QMimeDatabase::MatchExtension).name(), QStringLiteral("application/x-lirra-course"));
    }

    void theDesktopEntriesAreValidAndLaunch_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("mimeType");
        // Columns: the .desktop file's base name, then the exact Name, Exec and MimeType values,
        // the latter with its trailing semicolon as stored.
        QTest::newRow("learner") << "lirra-learner" << "Lirra之音" << "lirra-tool launch learner %f" << "application/x-lirra-course;";
        QTest::newRow("repeater") << "lirra-repeater" << "Lirra复读机" << "lirra-tool launch repeater %f" << "application/x-lirra-library;";
    }
    void theDesktopEntriesAreValidAndLaunch()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, exec);
        QFETCH(QString, mimeType);
        const QString path = m_prefix.filePath("share/applications/" + entry + ".desktop");
        const Run validate = run("desktop-file-validate", {path});
        // Any output counts as failure, so warnings from desktop-file-validate fail the row just
        // as errors do.
        QVERIFY2(validate.exitCode == 0 && validate.output.isEmpty(), validate.output.constData());
        QHash<QString, QString> keys;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each line is split at its first '='. Group headers and lines without '=' or starting
        // with it are skipped. A localised key such as Name[xx] stays a key of its own, while a
        // repeated key replaces the earlier value.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        QCOMPARE(keys.value("Name"), name);
        QCOMPARE(keys.value("Exec"), exec);
        QCOMPARE(keys.value("MimeType"), mimeType);
        QCOMPARE(keys.value("Icon"), QStringLiteral("lirra"));
        // The window names itself after its entry (see the start-up).
        QCOMPARE(keys.value("StartupWMClass"), entry);
    }

    // A staged installation (a package being made) leaves the desktop's caches alone; a direct
    // one builds them.
    void cachesOnlyWithoutDestdir()
    {
        // The direct install into m_prefix must have built mime.cache, unless update-mime-database
        // is not on the PATH.
        QVERIFY(QFileInfo::exists(m_prefix.filePath("share/mime/mime.cache")) || QStandardPaths::findExecutable("update-mime-database").isEmpty());
        QTemporaryDir stage;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", stage.path());
        // With DESTDIR set and prefix /usr, every file lands under stage/usr, so the machine's
        // /usr is not written.
        const Run install = run(QStringLiteral(CMAKE_COMMAND), {"--install", LIRRA_BUILD_DIR, "--prefix", "/usr"}, env);
        QVERIFY2(install.exitCode == 0, install.output.constData());
        const QStringList files = filesUnder(stage.path());
        QVERIFY(files.contains("usr/bin/lirra"));
        // Each staged file must lie under usr/, and none may be a .cache file.
        for (const QString &f : files)
            QVERIFY2(f.startsWith("usr/") && !f.endsWith(".cache"), qPrintable(f));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"

/*
 * Checks RememberedFolderDialogs, which keeps in the settings store the folder of the last choice,
 * per application and per kind of file. The next dialog of that kind opens in that folder. kindOf
 * and startOf are checked on their own, then the whole path through a fake dialog.
 */
#include "core/common/remembered_folder_dialogs.h"

#include "core/common/settings_store.h"
#include "core/media/media_file_types.h"
#include "support/fakes/fake_file_dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

class RememberedFolderDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("kind");
        QTest::newRow("media") << mediaFileFilter() << "所有媒体文件";
        // The kind is the text before the pattern list in parentheses; a filter without one is its
        // own kind, and an empty one is "files".
        QTest::newRow("one choice") << "lrt files (*.lrt)" << "lrt files";
        QTest::newRow("no patterns") << "随便" << "随便";
        QTest::newRow("empty") << "" << "files";
    }
    void kinds()
    {
        QFETCH(QString, filter);
        QFETCH(QString, kind);
        QCOMPARE(RememberedFolderDialogs::kindOf(filter), kind);
    }

    void startFolders_data()
    {
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("remembered"); // "HERE": an existing folder
        QTest::addColumn<QString>("start");      // "HERE/…": in that folder
        QTest::newRow("nothing remembered") << "/data/media/" << "" << "/data/media/";
        // A remembered folder that no longer exists is ignored, and the proposal is used as it is.
        QTest::newRow("remembered folder gone") << "/data/media/" << "/gone/away" << "/data/media/";
        QTest::newRow("a folder proposed") << "/data/media/" << "HERE" << "HERE/";
        QTest::newRow("no proposal") << "" << "HERE" << "HERE/";
        // A proposed file name is kept and moved into the remembered folder.
        QTest::newRow("a file name proposed") << "/data/第1课.srt" << "HERE" << "HERE/第1课.srt";
    }
    void startFolders()
    {
        QFETCH(QString, proposal);
        QFETCH(QString, remembered);
        QFETCH(QString, start);
        QTemporaryDir here;
        const QString folder = QDir(here.path()).absolutePath();
        // HERE is replaced by the temporary folder, which exists, unlike /gone/away.
        remembered.replace(QStringLiteral("HERE"), folder);
        start.replace(QStringLiteral("HERE"), folder);
        QCOMPARE(RememberedFolderDialogs::startOf(proposal, remembered), start);
    }

    // Each kind of dialog opens where its last choice was made, also in a new session; a
    // cancelled dialog changes nothing.
    void eachKindOpensWhereItWasLastUsed()
    {
        QTemporaryDir dir;
        const QString music = dir.filePath(QStringLiteral("音乐"));
        QVERIFY(QDir().mkpath(music));
        SettingsStore settings(dir.filePath(QStringLiteral("config")));
        test::FakeFileDialogs fake;
        {
            RememberedFolderDialogs dialogs(fake, settings, QStringLiteral("mirlet"));
            // With no queued answer left, a dialog counts as cancelled.
            fake.answers << music + QStringLiteral("/第1课.mp3");
            QCOMPARE(dialogs.openFileName(QStringLiteral("t"), QStringLiteral("/data/media/"), mediaFileFilter()),
                     music + QStringLiteral("/第1课.mp3"));
            // Nothing is remembered yet, so the dialog starts at the proposed folder.
            QCOMPARE(fake.requests.last().folder, QStringLiteral("/data/media/"));
            dialogs.openFileName(QStringLiteral("t"), QStringLiteral("/data/media/"), mediaFileFilter()); // cancelled
            QCOMPARE(fake.requests.last().folder, music + QLatin1Char('/'));
            // Another kind keeps its own folder.
            dialogs.openFileName(QStringLiteral("t"), QStringLiteral("/data/reallrt/"), QStringLiteral("lrt files (*.lrt)"));
            QCOMPARE(fake.requests.last().folder, QStringLiteral("/data/reallrt/"));
        }
        // A new object on the same settings store stands for a new session.
        RememberedFolderDialogs later(fake, settings, QStringLiteral("mirlet"));
        later.openFileName(QStringLiteral("t"), QStringLiteral("/data/media/"), mediaFileFilter());
        QCOMPARE(fake.requests.last().folder, music + QLatin1Char('/'));
        // A save keeps the proposed name in the remembered folder and remembers where it went.
        fake.answers << dir.filePath(QStringLiteral("第1课.srt"));
        later.saveFileName(QStringLiteral("t"), QStringLiteral("/data/第1课.srt"), QStringLiteral("SRT 字幕 (*.srt)"),
                           QStringLiteral("srt"));
        later.saveFileName(QStringLiteral("t"), QStringLiteral("/data/第2课.srt"), QStringLiteral("SRT 字幕 (*.srt)"),
                           QStringLiteral("srt"));
        // The previous save went to the temporary folder, so the next one proposes 第2课.srt there.
        QCOMPARE(fake.requests.last().folder, QDir(dir.path()).absolutePath() + QStringLiteral("/第2课.srt"));
    }
};

QTEST_GUILESS_MAIN(RememberedFolderDialogsTest)
#include "remembered_folder_dialogs_test.moc"

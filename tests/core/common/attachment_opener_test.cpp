/*
 * Checks AttachmentOpener, which writes an attachment's bytes as a file in its folder under a name
 * cut down by safeFileName, then asks the launcher to open that file as a document. A failure,
 * whether the copy cannot be written or the launcher cannot open it, returns false and puts one
 * message naming the stored name on the sink.
 */
#include "core/common/attachment_opener.h"

#include "support/fakes/fake_launcher.h"
#include "support/file_bytes.h"
#include "support/recording_message_sink.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

class AttachmentOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void theCopyKeepsOnlyTheLastNameComponent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "词表.txt" << "词表.txt";
        QTest::newRow("Windows path") << "C:\\docs\\notes.doc" << "notes.doc";
        // Only the part after the last slash or backslash is kept, so the copy's name has no
        // folder parts.
        QTest::newRow("climbing out") << "../../.bashrc" << ".bashrc";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        // When the last component is empty or "..", the name falls back to 附件.
        QTest::newRow("empty") << "" << "附件";
        QTest::newRow("dot dot") << ".." << "附件";
        QTest::newRow("folder only") << "docs\\" << "附件";
    }
    void theCopyKeepsOnlyTheLastNameComponent()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QCOMPARE(AttachmentOpener::safeFileName(stored), name);
    }

    void theCopyIsOpenedAsADocument()
    {
        QTemporaryDir dir;
        test::FakeLauncher launcher;
        test::RecordingMessageSink sink;
        const QString folder = dir.filePath(QStringLiteral("attachments"));
        AttachmentOpener opener(folder, launcher, sink);
        const QByteArray script("#!/bin/sh\necho hi\n");
        // An earlier copy of that name that was executable.
        QVERIFY(opener.open(QStringLiteral("..\\run.sh"), "old"));
        QFile::setPermissions(folder + QStringLiteral("/run.sh"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     | QFileDevice::ExeOwner);
        QVERIFY(opener.open(QStringLiteral("..\\run.sh"), script));
        const QString path = folder + QStringLiteral("/run.sh");
        QCOMPARE(test::fileBytes(path), script);
        QVERIFY(!QFileInfo(path).isExecutable());
        // The launcher is asked to open the file's URL, and no call containing "start" is made.
        QCOMPARE(launcher.calls.last(), QStringLiteral("open ") + QUrl::fromLocalFile(path).toString());
        QVERIFY(launcher.calls.filter(QStringLiteral("start")).isEmpty());
        QVERIFY(sink.messages.isEmpty());
    }

    void aCopyThatCannotBeMadeOrOpenedIsSaid()
    {
        QTemporaryDir dir;
        test::FakeLauncher launcher;
        test::RecordingMessageSink sink;
        // The folder's place is taken by a file.
        QFile blocker(dir.filePath(QStringLiteral("attachments")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The folder path names an existing file, so the copy cannot be written and the launcher
        // is never called.
        AttachmentOpener blocked(blocker.fileName(), launcher, sink);
        QVERIFY(!blocked.open(QStringLiteral("a.txt"), "x"));
        QVERIFY(launcher.calls.isEmpty());
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.last().text, QStringLiteral("无法打开附件：a.txt"));

        // No program for the type.
        launcher.opens = false;
        AttachmentOpener opener(dir.filePath(QStringLiteral("copies")), launcher, sink);
        QVERIFY(!opener.open(QStringLiteral("b.xyz"), "x"));
        QCOMPARE(sink.messages.size(), 2);
        QCOMPARE(sink.messages.last().text, QStringLiteral("无法打开附件：b.xyz"));
    }
};

QTEST_GUILESS_MAIN(AttachmentOpenerTest)
#include "attachment_opener_test.moc"

// Every command that reads or writes a file, given a path that is not a regular file: a folder,
// device or FIFO is never replaced by a regular file, never read as one, and the message says
// what it is; decode never replaces its own source.

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "core/repeater/library_codec.h"
#include "support/tool_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lirra;

using test::fileBytes;

namespace {

// Uses lstat so that a symbolic link pointing at a FIFO does not count. Returns true only when the
// path itself is a FIFO.
bool isFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

class FileKindToolTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The exact bytes written to tone.wav, kept so tests can check that decode leaves its source
    // untouched.
    QByteArray m_wav;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Arguments with {name} replaced by the path of name inside the fixture folder.
    QStringList resolved(const QStringList &arguments) const
    {
        QStringList out;
        for (const QString &a : arguments)
            out << (a.startsWith(u'{') && a.endsWith(u'}') ? path(a.mid(1, a.size() - 2)) : a);
        return out;
    }

private slots:
    // Builds one fixture folder shared by every test: a library, an RTF file, a WAV, an empty
    // folder, a FIFO, and a symbolic link and a hard link to the WAV. Each test checks afterwards
    // that these are still what they were.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFileAtomically(path("lib.lrt"), libraryTemplate()));
        QVERIFY(writeFileAtomically(path("text.rtf"), "{\\rtf1 text}"));
        WavHeader header;
        header.format = PcmFormat{8000, 1, 16};
        header.dataBytes = 1600;
        // At 8000 Hz, one channel and 16 bits, 1600 data bytes are 800 samples, which is a tenth
        // of a second.
        m_wav = header.toBytes() + QByteArray(1600, '\0');
        QVERIFY(writeFileAtomically(path("tone.wav"), m_wav));
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::link(path("tone.wav"), path("link.wav")));
        // A hard link shares the same file, so decode must recognise it as its own source even
        // under another name.
        QCOMPARE(::link(QFile::encodeName(path("tone.wav")).constData(),
                        QFile::encodeName(path("hard.wav")).constData()),
                 0);
    }

    void savesOntoTargetsThatAreNotRegularFiles_data()
    {
        QTest::addColumn<QStringList>("arguments"); // the target last
        QTest::addColumn<int>("exitCode");
        // The commands that write a file. Each row appends its target path, so the target is
        // always the last argument.
        const QStringList saves[] = {{"lrt", "copy", "{lib.lrt}"},
                                     {"export", "{lib.lrt}"},
                                     {"rtf", "normalize", "{text.rtf}"},
                                     {"decode", "{tone.wav}"}};
        for (const QStringList &save : saves) {
            // The row name drops the last argument; for example, lrt copy {lib.lrt} is named lrt
            // copy.
            const QString name = save.mid(0, save.size() - 1).join(u' ');
            QTest::addRow("%s onto a FIFO", qPrintable(name)) << save + QStringList{"{pipe}"} << 1;
            QTest::addRow("%s onto a folder", qPrintable(name)) << save + QStringList{"{folder}"} << 1;
            // A link to a regular file is the only target here that is expected to succeed.
            QTest::addRow("%s through a link", qPrintable(name))
                << save + QStringList{"{out-link}"} << 0;
        }
    }
    void savesOntoTargetsThatAreNotRegularFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // A symbolic link to a regular file is written through: the link stays, its file changes.
        QFile::remove(path("out-link"));
        // Every row starts with out.bin holding old and out-link pointing at it. The link is
        // removed first so that QFile::link can create it again.
        QVERIFY(writeFileAtomically(path("out.bin"), "old"));
        QVERIFY(QFile::link(path("out.bin"), path("out-link")));

        const test::ToolRun run = test::runTool(resolved(arguments));
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode != 0)
            QVERIFY2(run.err.contains("not a regular file"), run.err.constData());
        // After every row, the FIFO, the empty folder and the link must still be what they were.
        QVERIFY(isFifo(path("pipe")));
        QVERIFY(QFileInfo(path("folder")).isDir());
        QVERIFY(QDir(path("folder")).isEmpty());
        QVERIFY(QFileInfo(path("out-link")).isSymLink());
        // out.bin keeps old exactly when the command failed, so a successful run must have written
        // through the link.
        QCOMPARE(fileBytes(path("out.bin")) == "old", exitCode != 0);
    }

    void decodeNeverReplacesItsSource_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the same name") << "tone.wav";
        // Each row names tone.wav in a different way, and every one of them must be recognised as
        // the source.
        QTest::newRow("another spelling") << "folder/../tone.wav";
        QTest::newRow("a symbolic link") << "link.wav";
        QTest::newRow("a hard link") << "hard.wav";
    }
    void decodeNeverReplacesItsSource()
    {
        QFETCH(QString, target);
        const test::ToolRun run = test::runTool({"decode", path("tone.wav"), path(target)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("source file itself"), run.err.constData());
        // The source bytes must be unchanged whichever way the target was spelled.
        QCOMPARE(fileBytes(path("tone.wav")), m_wav);
        QVERIFY(QFileInfo(path("link.wav")).isSymLink());
    }

    void readsOfInputsThatAreNotRegularFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("lrt dump a folder") << QStringList{"lrt", "dump", "{folder}"};
        QTest::newRow("lrt copy from a FIFO") << QStringList{"lrt", "copy", "{pipe}", "{new.lrt}"};
        QTest::newRow("yin dump a FIFO") << QStringList{"yin", "dump", "{pipe}"};
        QTest::newRow("plan dump a folder") << QStringList{"plan", "dump", "{folder}"};
        QTest::newRow("rtf text a FIFO") << QStringList{"rtf", "text", "{pipe}"};
        QTest::newRow("export from a folder") << QStringList{"export", "{folder}", "{new.yin}"};
        QTest::newRow("decode a folder") << QStringList{"decode", "{folder}", "{new.wav}"};
        QTest::newRow("decode a FIFO") << QStringList{"decode", "{pipe}", "{new.wav}"};
    }
    void readsOfInputsThatAreNotRegularFiles()
    {
        QFETCH(QStringList, arguments);
        const test::ToolRun run = test::runTool(resolved(arguments));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("not a regular file"), run.err.constData());
        // No output file appears in any row, so each input is checked before any target is
        // written.
        QVERIFY(!QFileInfo::exists(path("new.lrt")) && !QFileInfo::exists(path("new.yin"))
                && !QFileInfo::exists(path("new.wav")));
    }
};

QTEST_GUILESS_MAIN(FileKindToolTest)
#include "file_kind_tool_test.moc"

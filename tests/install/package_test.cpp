// The Debian package made from this build tree by CPack.

#include "test_paths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Waits at most 600000 ms (ten minutes); -1 on a timeout or abnormal exit. Stdout comes first and
// stderr is appended after it, not interleaved.
QByteArray output(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess p;
    p.start(program, arguments);
    *exitCode = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput() + p.readAllStandardError();
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Set by initTestCase; both later slots read this one package.
    QString m_deb;

private slots:
    void initTestCase()
    {
        int rc = 0;
        // -B makes CPack write the package into the temporary directory.
        const QByteArray log = output(QStringLiteral(CPACK_COMMAND),
                                      {"-G", "DEB", "--config", LIRRA_BUILD_DIR "/CPackConfig.cmake", "-B", m_dir.path()}, &rc);
        QVERIFY2(rc == 0, log.constData());
        const QStringList debs = QDir(m_dir.path()).entryList({"lirra_*.deb"});
        // Exactly one file may match lirra_*.deb, or the test stops before m_deb is set.
        QCOMPARE(debs.size(), 1);
        m_deb = m_dir.filePath(debs.first());
    }

    void declaresWhatItNeeds()
    {
        int rc = 0;
        // dpkg-deb -f prints each named field as a "Field: value" line.
        const QString fields = QString::fromUtf8(output("dpkg-deb", {"-f", m_deb, "Package", "Depends", "Recommends", "Maintainer"}, &rc));
        QCOMPARE(rc, 0);
        // The newline makes the match exact, so a package merely starting with "lirra" does not
        // pass.
        QVERIFY(fields.contains("Package: lirra\n"));
        // Found by dpkg-shlibdeps from the binaries …
        for (const char *library : {"libqt6widgets6", "libmpv", "libespeak-ng1", "libsdl2"})
            QVERIFY2(fields.contains(library), qPrintable(fields));
        // … and what nothing links: the xcb platform plugin, fonts, speech data, sound font.
        for (const char *package : {"qt6-qpa-plugins", "fonts-noto-cjk", "espeak-ng-data", "timgm6mb-soundfont"})
            QVERIFY2(fields.contains(package), qPrintable(fields));
        // The three recommended packages must appear in this order and at the start of the field's
        // value.
        QVERIFY(fields.contains("Recommends: pavucontrol, qt6-translations-l10n, npm"));
        QVERIFY(fields.contains("Maintainer: Lirra project"));
    }

    void holdsTheProgramsAndNoTestsOrCaches()
    {
        int rc = 0;
        const QString listing = QString::fromUtf8(output("dpkg-deb", {"-c", m_deb}, &rc));
        QCOMPARE(rc, 0);
        // The trailing newline ties each path to the end of a listing line, so a longer path with
        // this prefix does not count.
        for (const char *path : {"./usr/bin/lirra\n", "./usr/bin/lirra-tool\n", "./usr/share/applications/lirra-learner.desktop\n",
                                 "./usr/share/applications/lirra-repeater.desktop\n", "./usr/share/mime/packages/lirra.xml\n",
                                 "./usr/share/lirra/demo/reallrt/real.lrt\n", "./usr/share/man/man1/lirra.1.gz\n",
                                 "./usr/share/icons/hicolor/scalable/apps/lirra.svg\n"})
            QVERIFY2(listing.contains(QLatin1String(path)), path);
        // The whole listing is searched, including its permission, owner and date columns.
        for (const char *absent : {"test.", "bench", "fuzz", "mime.cache", "icon-theme.cache", "mimeinfo.cache"})
            QVERIFY2(!listing.contains(QLatin1String(absent)), absent);
    }
};

QTEST_GUILESS_MAIN(PackageTest)
#include "package_test.moc"

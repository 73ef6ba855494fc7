/*
 * Checks how the StarDict source finds dictionaries and how it reports them. Each test writes
 * books with the StarDict writer into a temporary folder, then asks the source which dictionaries
 * are installed and which problems it found. The entries are gathered into 26 letter sections and
 * fed to a DictionaryIndex to check lookups of inflected words. The last test checks the default
 * folder list built from AppPaths.
 */
#include "media/stardict/stardict_source.h"
#include "media/stardict/stardict_writer.h"

#include "core/common/app_paths.h"
#include "core/common/atomic_file.h"
#include "core/dictionary/dictionary_index.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;
using namespace lirra::stardict;

namespace {

// Builds the book in memory and saves it as `name` in `folder`. gzipDict goes both into the
// options and to saveBook. If the save fails, QVERIFY2 records the failure but returns only from
// this helper.
void writeDictionary(const QString &folder, const QString &name, const QList<WriterEntry> &entries, bool gzipDict = false)
{
    WriterOptions options;
    options.bookName = name;
    options.gzipDict = gzipDict;
    QString error;
    QVERIFY2(saveBook(writeBook(entries, options), folder, name, gzipDict, &error), qPrintable(error));
}

// Indexes 0 to 25 give one section per letter, with a at 0. A source with nothing to offer still
// returns "\r\n" for a section.
DictionarySections sectionsOf(StarDictSource &source)
{
    DictionarySections sections;
    for (int i = 0; i < 26; ++i)
        sections[size_t(i)] = source.section(i);
    return sections;
}

} // namespace

class StarDictSourceTest : public QObject {
    Q_OBJECT
private slots:
    void earlierFoldersWinAndFaultyDictionariesAreSkipped()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first"));
        const QString second = dir.filePath(QStringLiteral("second"));
        // This book sits in a subfolder and its .dict is gzipped, yet its entries still show up in
        // section 17. So subfolders are searched and compressed books are read.
        writeDictionary(first + QStringLiteral("/sub"), QStringLiteral("a"),
                        {{QStringLiteral("run"), QStringLiteral("跑")}, {QStringLiteral("ice cream"), QStringLiteral("冰淇淋")}},
                        true);
        writeDictionary(second, QStringLiteral("b"),
                        {{QStringLiteral("Run"), QStringLiteral("second")}, {QStringLiteral("zoo"), QStringLiteral("动物园")},
                         {QStringLiteral("42"), QStringLiteral("no letter section")}});
        // A faulty one between them: its .dict is cut short.
        writeDictionary(first, QStringLiteral("broken"), {{QStringLiteral("bad"), QStringLiteral("坏的")}});
        // Two bytes are left of the .dict, too few for the entry its .idx points at.
        QFile::resize(first + QStringLiteral("/broken.dict"), 2);
        // An .ifo without companions is not a dictionary.
        QVERIFY(writeFileAtomically(second + QStringLiteral("/lonely.ifo"), "StarDict's dict ifo file\n"));

        // The missing middle folder is passed over. The three dictionaries counted are a, broken
        // and b; the lone .ifo is not counted.
        StarDictSource source({first, dir.filePath(QStringLiteral("missing")), second});
        QVERIFY(source.isInstalled());
        QCOMPARE(source.dictionaries().size(), 3);
        const DictionarySections sections = sectionsOf(source);
        // Section 17 is r. Both "run" and "Run" are kept, with the first folder's entry ahead.
        // Each entry is the headword, three spaces and the definition, between "\r\n" separators.
        // "42" starts with no letter, so it lands in no section.
        QCOMPARE(sections[17], QStringLiteral("\r\nrun   跑\r\nRun   second\r\n"));
        QCOMPARE(sections[8], QStringLiteral("\r\nice cream   冰淇淋\r\n"));
        QCOMPARE(sections[1], QStringLiteral("\r\n")); // the broken dictionary gave nothing
        QCOMPARE(source.problems().size(), 1);
        QVERIFY(source.problems()[0].contains(QStringLiteral("broken.ifo")));
        const DictionaryIndex index(sections);
        // The index turns "running" into the earlier folder's "run" entry and "zoos" into "zoo".
        QCOMPARE(index.findEntry(u"running"), QStringLiteral("run   跑"));
        QCOMPARE(index.findEntry(u"zoos"), QStringLiteral("zoo   动物园"));
    }

    void notInstalledWithoutACompleteDictionary()
    {
        QTemporaryDir dir;
        StarDictSource empty({dir.path()});
        QVERIFY(!empty.isInstalled());
        QCOMPARE(empty.section(0), QStringLiteral("\r\n"));
        writeDictionary(dir.path(), QStringLiteral("d"), {{QStringLiteral("run"), QStringLiteral("跑")}});
        QFile::remove(dir.filePath(QStringLiteral("d.idx")));
        QVERIFY(!StarDictSource({dir.path()}).isInstalled());
    }

    void defaultFoldersInOrder()
    {
        const AppPaths paths(QStringLiteral("/data"), QStringLiteral("/cache"), QStringLiteral("/config"));
        const QStringList folders = StarDictSource::defaultFolders(paths);
        QCOMPARE(folders.size(), 4);
        QCOMPARE(folders[0], QStringLiteral("/data/dict"));
        QVERIFY(folders[1].endsWith(QStringLiteral("/stardict/dic")));
        QCOMPARE(folders[2], QDir::homePath() + QStringLiteral("/.stardict/dic"));
        QCOMPARE(folders[3], QStringLiteral("/usr/share/stardict/dic"));
    }
};

QTEST_GUILESS_MAIN(StarDictSourceTest)
#include "stardict_source_test.moc"

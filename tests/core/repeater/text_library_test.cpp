/*
 * Tests decoding, encoding and file handling of the library format through decodeLibrary,
 * encodeLibrary and TextLibrary. Files are built byte by byte with LibraryBytes, written with
 * writeFileAtomically and read back with fileBytes, so each test can compare exact bytes. Beyond
 * round trips, the tests pin how damaged files are refused and what a failed load leaves behind.
 * They also pin which start index a request maps to and how parentOf turns relativeIndex and
 * relation into a tree.
 */
#include "core/repeater/text_library.h"

#include "core/common/atomic_file.h"
#include "core/common/code_page.h"
#include "support/library_builder.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using lirra::test::LibraryBytes;

using lirra::test::fileBytes;

class TextLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void templateIsTheNewLibrary()
    {
        const QByteArray bytes = libraryTemplate();
        // The template holds two records: a lesson whose caption is a media path and one child
        // mark captioned 000:000. It must decode and encode back to the same 952 bytes, and
        // createLibrary must write exactly those bytes.
        QCOMPARE(bytes.size(), 952);
        LibraryContent c;
        QString error;
        QVERIFY2(decodeLibrary(bytes, &c, &error), qPrintable(error));
        QCOMPARE(c.nodeCount(), 2);
        QCOMPARE(c.savedTextLength, (QList<qint32>{0, 0}));
        QCOMPARE(c.spareLong, (QList<qint32>{0, 0}));
        QCOMPARE(c.nodes[0].captionText(), QStringLiteral("H:\\real\\media\\第60课.mp3"));
        // Captions take two bytes per character: the 22-character path fills 44 bytes and
        // "000:000" fills 14.
        QCOMPARE(c.nodes[0].caption.size(), 44);
        QCOMPARE(c.nodes[0].richText.size(), 508);
        QCOMPARE(c.nodes[0].relation, NodeRecord::RelationSibling);
        QCOMPARE(c.nodes[1].captionText(), QStringLiteral("000:000"));
        QCOMPARE(c.nodes[1].caption.size(), 14);
        QCOMPARE(c.nodes[1].richText.size(), 314);
        QCOMPARE(c.nodes[1].relation, NodeRecord::RelationChild);
        QVERIFY(c.nodes[0].richTextString().startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
        QVERIFY(c.nodes[1].richTextString().endsWith("\\par }\r\n"));
        QCOMPARE(encodeLibrary(c), bytes);

        QTemporaryDir dir;
        const QString path = dir.filePath("new.lrt");
        QVERIFY(TextLibrary::createLibrary(path));
        QCOMPARE(fileBytes(path), bytes);
    }

    // Values the program never sets, odd byte counts and unusual relations all survive.
    void unchangedLibraryIsWrittenBackByteForByte()
    {
        LibraryBytes b;
        // The leading count of 3 is followed by three savedTextLength values (7, -1, 123456), then
        // three spareLong values (0, 42, -42), then three records. Load must keep all of them so
        // that save reproduces the input.
        b.int32(3).int32(7).int32(-1).int32(123456).int32(0).int32(42).int32(-42);
        b.node(1, 1, 1, "C:\\a b\\第一课.mp3", "{\\rtf1 x}\r\n");
        b.int16(0).int16(1).int16(4).array(QByteArray("\x30\x00\x30", 3)).array(QByteArray());
        b.node(-3, 99, 7, "", "");
        QTemporaryDir dir;
        const QString in = dir.filePath("in.lrt");
        QVERIFY(writeFileAtomically(in, b.bytes));

        TextLibrary library;
        library.setCurrentPath(in);
        QVERIFY(library.load());
        QCOMPARE(library.content().spareLong, (QList<qint32>{0, 42, -42}));
        // Saving to a second path leaves the input untouched, and the comparison covers every
        // byte, including the third record's negative and unusual values.
        library.setCurrentPath(dir.filePath("out.lrt"));
        QVERIFY(library.save());
        QCOMPARE(fileBytes(dir.filePath("out.lrt")), b.bytes);
    }

    void badFilesFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("three bytes") << QByteArray("\x01\x00\x00", 3);
        QTest::newRow("count 0") << LibraryBytes::header(0).bytes;
        QTest::newRow("count -1") << LibraryBytes().int32(-1).bytes;
        // A count far beyond what eight bytes could hold must fail like any other truncation.
        QTest::newRow("count 2e9 in a small file") << LibraryBytes().int32(2000000000).int32(0).bytes;
        // A count of 2 needs two savedTextLength and two spareLong values, but only two int32
        // follow.
        QTest::newRow("arrays truncated") << LibraryBytes().int32(2).int32(0).int32(0).bytes;
        QTest::newRow("record truncated") << LibraryBytes::header(1).int16(1).int16(1).bytes;
        {
            LibraryBytes b = LibraryBytes::header(2);
            // Only one real record follows the count of 2; whatever the trailing zeros are read
            // as, decoding must fail.
            b.node(1, 1, 1, "a", "b").int32(0).int32(0).int32(0).int32(0).int32(0).int32(0).int32(0);
            QTest::newRow("fewer records than counted") << b.bytes;
        }
        {
            LibraryBytes b = LibraryBytes::header(1);
            b.int16(1).int16(1).int16(1).array(QByteArray("ab"), 2000000000, 1, 0).array("");
            QTest::newRow("caption count past the end") << b.bytes;
        }
        {
            LibraryBytes b = LibraryBytes::header(1);
            b.int16(1).int16(1).int16(1).array(QByteArray(), -2, 1, 0).array("");
            QTest::newRow("negative caption count") << b.bytes;
        }
        {
            LibraryBytes b = LibraryBytes::header(1);
            b.int16(1).int16(1).int16(1).array(toUtf16Le(u"a")).array(QByteArray(10, 'x'), 11, 1, 0);
            QTest::newRow("text count one past the end") << b.bytes;
        }
        {
            LibraryBytes b = LibraryBytes::header(1);
            b.int16(1).int16(1).int16(1).array(toUtf16Le(u"a"), 2).array("");
            QTest::newRow("two dimensions") << b.bytes;
        }
        {
            LibraryBytes b = LibraryBytes::header(1);
            b.int16(1).int16(1).int16(1).array(toUtf16Le(u"a")).array("", 1, 1);
            QTest::newRow("lower bound 1") << b.bytes;
        }
    }
    void badFilesFailCleanly()
    {
        QFETCH(QByteArray, bytes);
        LibraryContent c;
        QString error;
        // Every row must fail with a non-empty message, so a caller can show why the file was
        // refused.
        QVERIFY(!decodeLibrary(bytes, &c, &error));
        QVERIFY(!error.isEmpty());

        // The library stays empty and refuses to overwrite the file it could not read.
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.lrt");
        QVERIFY(writeFileAtomically(path, bytes));
        TextLibrary library;
        library.setCurrentPath(path);
        QVERIFY(!library.load());
        QVERIFY(library.isEmpty());
        QVERIFY(!library.save());
        QCOMPARE(fileBytes(path), bytes);
    }

    void missingFileFailsWithoutCreatingOne()
    {
        QTemporaryDir dir;
        TextLibrary library;
        library.setCurrentPath(dir.filePath("missing.lrt"));
        QString error;
        QVERIFY(!library.load(&error));
        // A failed load leaves the directory as it was: no file appears at the missing path.
        QVERIFY(!QFile::exists(dir.filePath("missing.lrt")));
    }

    void failedLoadDropsThePreviousLibrary()
    {
        QTemporaryDir dir;
        TextLibrary library;
        library.setCurrentPath(dir.filePath("good.lrt"));
        QVERIFY(TextLibrary::createLibrary(library.currentPath()));
        QVERIFY(library.load());
        library.setCurrentPath(dir.filePath("missing.lrt"));
        // The second load fails, and the nodes from the first load must not linger, so nodeCount
        // drops to 0.
        QVERIFY(!library.load());
        QCOMPARE(library.nodeCount(), 0);
    }

    void startIndex_data()
    {
        QTest::addColumn<qsizetype>("requested");
        QTest::addColumn<qsizetype>("shown");
        QTest::newRow("first") << qsizetype(1) << qsizetype(1);
        QTest::newRow("last") << qsizetype(2) << qsizetype(2);
        // The template holds two nodes, so a 1-based request of 1 or 2 is kept and anything
        // outside that range falls back to 1.
        QTest::newRow("beyond the count") << qsizetype(3) << qsizetype(1);
        QTest::newRow("zero") << qsizetype(0) << qsizetype(1);
        QTest::newRow("negative") << qsizetype(-4) << qsizetype(1);
    }
    void startIndex()
    {
        QFETCH(qsizetype, requested);
        QFETCH(qsizetype, shown);
        TextLibrary library;
        // decodeLibrary fills the library's content in place; a null error pointer is accepted
        // when no message is wanted.
        QVERIFY(decodeLibrary(libraryTemplate(), &library.content(), nullptr));
        QCOMPARE(library.startIndexFor(requested), shown);
    }

    // Malformed attachments still give a tree: never a cycle, never a parent after the child.
    void parentOfMalformedRecords()
    {
        TextLibrary library;
        LibraryContent &c = library.content();
        const struct {
            // relativeIndex is the 1-based position of another record. Relation 4 makes the record
            // that record's child, and the other values here make it a sibling.
            qint16 relativeIndex, relation;
        } shape[] = {
            {1, 4}, // 0: record 0 is top-level even when it names itself as parent
            {1, 4}, // 1: child of 0
            {2, 4}, // 2: child of 1
            {3, 1}, // 3: sibling of 2, so a child of 1
            {9, 4}, // 4: names a later node: treated as node 1
            {6, 4}, // 5: names itself: treated as node 1
            {0, 4}, // 6: 0 means node 1
            {2, 7}, // 7: unknown relation: sibling of node 2
        };
        for (const auto &s : shape) {
            NodeRecord r;
            r.relativeIndex = s.relativeIndex;
            r.relation = s.relation;
            c.nodes << r;
            c.savedTextLength << 0;
            c.spareLong << 0;
        }
        const qsizetype expected[] = {-1, 0, 1, 1, 0, 0, 0, 0};
        for (qsizetype p = 0; p < c.nodeCount(); ++p)
            QCOMPARE(library.parentOf(p), expected[p]);
    }

    // A long chain of siblings, each attached to the one before it (a hostile file's shape):
    // every parent is found, and a change made through the accessors is seen by the next ask.
    void parentsOfALongChainFollowChanges()
    {
        TextLibrary library;
        LibraryContent &c = library.content();
        // 30000 records still fit the qint16 relativeIndex, whose largest value is 32767.
        constexpr qint16 Count = 30000;
        for (qint16 i = 0; i < Count; ++i) {
            NodeRecord r;
            r.relativeIndex = i; // 1-based: the node before
            // Record 1 is a child of record 0 and each later record is a sibling of the one before
            // it, so all of them share parent 0 without naming it directly.
            r.relation = i == 1 ? NodeRecord::RelationChild : NodeRecord::RelationSibling;
            c.nodes << r;
            c.savedTextLength << 0;
            c.spareLong << 0;
        }
        for (qsizetype p = 1; p < Count; ++p)
            QCOMPARE(library.parentOf(p), qsizetype(0));

        // node() takes a 0-based index: making record 1 a sibling lifts it and the whole chain to
        // the top level, so the last record's parent becomes -1.
        library.node(1).relation = NodeRecord::RelationSibling;
        QCOMPARE(library.parentOf(Count - 1), qsizetype(-1));
        library.content().nodes[2].relation = NodeRecord::RelationChild;
        // Making record 2 a child of record 1 moves the chain from record 2 onward under record 1,
        // while record 1 itself stays at the top level.
        QCOMPARE(library.parentOf(Count - 1), qsizetype(1));
        QCOMPARE(library.parentOf(1), qsizetype(-1));
    }
};

QTEST_GUILESS_MAIN(TextLibraryTest)
#include "text_library_test.moc"

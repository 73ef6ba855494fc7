/*
 * Tests the editing operations on a library's node tree and the helpers around them. Libraries are
 * built from shape strings such as "A(a1) B(b1,b2) C", where top-level lessons list their marks in
 * parentheses, and shapeOf renders a library back into that form. Each operation gets a
 * LibraryContent and a LibraryTree built from it, edits the content, and returns the node to
 * select or refuses. The tests check the resulting shape and selection, and that savedTextLength,
 * spareLong and the tree stay consistent, also on malformed records.
 */
#include "core/repeater/library_tree.h"
#include "core/repeater/node_toolbar.h"
#include "core/repeater/tree_operations.h"

#include "support/library_shape.h"

#include <QTest>

using namespace lirra;
using lirra::test::libraryOfShape;
using lirra::test::shapeOf;

namespace {

// Returns the first record whose caption equals the text, or -1. No node in the toolbar shape is
// captioned "", so the "no selection" row gets -1.
qsizetype positionOf(const LibraryContent &c, const QString &caption)
{
    for (qsizetype p = 0; p < c.nodeCount(); ++p) {
        if (c.nodes.at(p).captionText() == caption)
            return p;
    }
    return -1;
}

// Runs one named operation; returns the caption of the node to select, "refused" when the
// operation did not apply.
QString run(LibraryContent &c, const QString &operation, qsizetype selected)
{
    // The tree reflects the content as it was before the edit; the caption is read from the edited
    // content at the returned position.
    const LibraryTree tree(c);
    std::optional<qsizetype> next;
    if (operation == "mark")
        next = insertMark(c, tree, selected, "new");
    else if (operation == "delete")
        next = deleteNode(c, tree, selected);
    else if (operation == "deleteSubtree")
        next = deleteSubtree(c, tree, selected);
    else if (operation == "up")
        next = moveNodeUp(c, tree, selected);
    else if (operation == "down")
        next = moveNodeDown(c, tree, selected);
    else if (operation == "sort")
        next = sortSiblingsByCaption(c, tree, selected) ? std::optional<qsizetype>(selected) : std::nullopt;
    if (!next)
        return QStringLiteral("refused");
    return c.nodes.at(*next).captionText();
}

// Builds one record without any checks, so tests can feed references and relations the program
// would not write; the rich text is a single space.
NodeRecord rawRecord(qint16 relativeIndex, qint16 relation, const QString &caption)
{
    NodeRecord r;
    r.relativeIndex = relativeIndex;
    r.relation = relation;
    r.setCaptionText(caption);
    r.setRichTextString(" ");
    return r;
}

// Zero-fills savedTextLength and spareLong to the length of the record list, since the tests below
// expect the three lists to stay the same length.
LibraryContent rawLibrary(const QList<NodeRecord> &records)
{
    LibraryContent c;
    c.nodes = records;
    c.savedTextLength.fill(0, records.size());
    c.spareLong.fill(0, records.size());
    return c;
}

} // namespace

class TreeOperationsTest : public QObject {
    Q_OBJECT
private slots:
    void operations_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selects");

        const QString abc = "A(a1) B(b1,b2) C";
        // Columns are: the starting shape, the caption of the selected node, the operation, the
        // expected shape, and the caption expected to be selected or "refused".
        QTest::newRow("mark: the lesson's last mark") << "A(a1,a2) B(b1)" << "A" << "mark" << "A(a1,a2,new) B(b1)" << "new";
        QTest::newRow("mark: a lesson without marks") << "A(a1) B" << "B" << "mark" << "A(a1) B(new)" << "new";
        QTest::newRow("mark: only below a lesson") << "A(a1) B(b1)" << "a1" << "mark" << "A(a1) B(b1)" << "refused";
        QTest::newRow("delete a middle mark: the next takes its place")
            << "A(a1,a2,a3) B(b1)" << "a2" << "delete" << "A(a1,a3) B(b1)" << "a3";
        QTest::newRow("delete a lesson's last mark") << "A(a1,a2) B(b1)" << "a2" << "delete" << "A(a1) B(b1)" << "B";
        QTest::newRow("delete the last node") << "A(a1,a2)" << "a2" << "delete" << "A(a1)" << "a1";
        // The node before B is a1, so b1 becomes a child of a1, three levels deep, and b1 is
        // selected.
        QTest::newRow("delete a lesson only: its marks join the node before it")
            << "A(a1) B(b1) C" << "B" << "delete" << "A(a1(b1)) C" << "b1";
        QTest::newRow("the last node stays") << "A" << "A" << "delete" << "A" << "refused";
        // B and its three marks are four consecutive records; removing them selects C, which moves
        // into B's place.
        QTest::newRow("delete a lesson with three marks: four records go")
            << "A(a1) B(b1,b2,b3) C(c1,c2)" << "B" << "deleteSubtree" << "A(a1) C(c1,c2)" << "C";
        QTest::newRow("delete the last lesson with its marks") << "A(a1) B(b1)" << "B" << "deleteSubtree" << "A(a1)" << "a1";
        // Up and down move a node together with its whole subtree past the neighbouring sibling's
        // subtree, so B's two marks travel with it.
        QTest::newRow("up: two-mark lesson past a one-mark lesson") << abc << "B" << "up" << "B(b1,b2) A(a1) C" << "B";
        QTest::newRow("up: last lesson past one with marks") << abc << "C" << "up" << "A(a1) C B(b1,b2)" << "C";
        QTest::newRow("up: a mark") << "A(a1,a2,a3)" << "a3" << "up" << "A(a1,a3,a2)" << "a3";
        QTest::newRow("up: first sibling stays") << abc << "A" << "up" << abc << "refused";
        QTest::newRow("up: first mark stays") << abc << "b1" << "up" << abc << "refused";
        QTest::newRow("down: one-mark lesson past a two-mark lesson") << abc << "A" << "down" << "B(b1,b2) A(a1) C" << "A";
        QTest::newRow("down: into the last place") << "A(a1) B(b1)" << "A" << "down" << "B(b1) A(a1)" << "A";
        QTest::newRow("down: a mark") << abc << "b1" << "down" << "A(a1) B(b2,b1) C" << "b1";
        QTest::newRow("down: last sibling stays") << abc << "C" << "down" << abc << "refused";
        QTest::newRow("down: last mark stays") << abc << "b2" << "down" << abc << "refused";
        QTest::newRow("sort: a lesson's marks by caption")
            << "A(000:050,000:010,001:000,000:030) B(b1)" << "000:010" << "sort"
            << "A(000:010,000:030,000:050,001:000) B(b1)" << "000:030";
    }
    void operations()
    {
        QFETCH(QString, before);
        QFETCH(QString, selected);
        QFETCH(QString, operation);
        QFETCH(QString, after);
        QFETCH(QString, selects);
        LibraryContent c = libraryOfShape(before);
        QCOMPARE(shapeOf(c), before);
        const qsizetype position = positionOf(c, selected);
        QVERIFY(position >= 0);
        QCOMPARE(run(c, operation, position), selects);
        QCOMPARE(shapeOf(c), after);
        // Record 0 must remain a sibling after every operation, whichever record ends up first.
        QCOMPARE(c.nodes.at(0).relation, NodeRecord::RelationSibling);
    }

    // Files the program never writes: references to the node itself or a later one, an unknown
    // relation, marks three deep, lessons without marks. Every operation on every node keeps
    // all indexes in range and leaves a library the tree can show.
    void hostileShapesStayInRange()
    {
        const QList<LibraryContent> libraries{
            rawLibrary({rawRecord(1, 1, "A"), rawRecord(2, 4, "self"), rawRecord(9, 4, "later"),
                        rawRecord(1, 2, "odd"), rawRecord(-3, 4, "negative")}),
            rawLibrary({rawRecord(1, 1, "A"), rawRecord(1, 4, "a1"), rawRecord(2, 4, "deep"),
                        rawRecord(3, 4, "deeper"), rawRecord(1, 1, "B"), rawRecord(1, 1, "C")}),
            rawLibrary({rawRecord(5, 4, "first"), rawRecord(1, 1, "B"), rawRecord(3, 1, "siblingOfMark")}),
            libraryOfShape("A B C"),
        };
        const QStringList operations{"mark", "delete", "deleteSubtree", "up", "down", "sort"};
        for (const LibraryContent &library : libraries) {
            for (const QString &operation : operations) {
                for (qsizetype p = 0; p < library.nodeCount(); ++p) {
                    // Each run starts from a fresh copy, so operations never stack and every node
                    // of every library is tried once per operation.
                    LibraryContent c = library;
                    run(c, operation, p);
                    QVERIFY(c.nodeCount() >= 1);
                    QCOMPARE(c.savedTextLength.size(), c.nodeCount());
                    QCOMPARE(c.spareLong.size(), c.nodeCount());
                    const LibraryTree tree(c);
                    QCOMPARE(tree.size(), c.nodeCount());
                    for (qsizetype q = 0; q < c.nodeCount(); ++q) {
                        // A parent index below its child's index and a lesson at or before the
                        // node keep the records in an order the tree can walk; endOfSubtree must
                        // stay within 0 to nodeCount.
                        QVERIFY(tree.parentOf(q) < q);
                        QVERIFY(tree.lessonOf(q) <= q);
                        QVERIFY(tree.endOfSubtree(q) >= 0 && tree.endOfSubtree(q) <= c.nodeCount());
                    }
                }
            }
        }
    }

    void treeReadsHostileReferencesAsNodeOne()
    {
        // Records 1 and 2 each give their own 1-based position (2 and 3), and both are read as
        // node 1. Record 3 has relation 2, and record 4 is a child of record 1.
        const LibraryContent c = rawLibrary({rawRecord(7, 4, "A"), rawRecord(2, 4, "self"), rawRecord(3, 4, "later"),
                                             rawRecord(1, 2, "relation2"), rawRecord(2, 4, "deep")});
        const LibraryTree tree(c);
        QCOMPARE(tree.parentOf(0), -1); // record 0 is always top-level
        QCOMPARE(tree.parentOf(1), 0);
        QCOMPARE(tree.parentOf(2), 0);
        // Record 3's relativeIndex 1 points at record 0, and relation 2 places it on record 0's
        // level, which is the top.
        QCOMPARE(tree.parentOf(3), -1); // any relation but 4 joins the relative node's level
        QCOMPARE(tree.parentOf(4), 1);
        QCOMPARE(tree.lessonOf(4), 0);
        // childrenOf(-1) lists the top-level nodes in record order, so record 3 is row 1 there.
        const auto topLevel = tree.childrenOf(-1);
        QCOMPARE(QList<qsizetype>(topLevel.begin(), topLevel.end()), (QList<qsizetype>{0, 3}));
        QCOMPARE(tree.rowOf(3), 1);
        QCOMPARE(tree.endOfSubtree(4), 2);
        QCOMPARE(tree.endOfSubtree(3), 5);
    }

    // Sorting moves every record with its savedTextLength and spareLong; equal captions keep their
    // order. A sibling with children would be torn from its subtree: then nothing moves.
    void sortKeepsArraysWithTheirRecords()
    {
        LibraryContent c = rawLibrary({rawRecord(0, 1, "L"), rawRecord(1, 4, "000:050"), rawRecord(1, 4, "000:010"),
                                       rawRecord(1, 4, "001:000"), rawRecord(1, 4, "000:030"), rawRecord(1, 4, "000:010")});
        for (qsizetype i = 0; i < c.nodeCount(); ++i) {
            // Each record gets distinct values, 100 + i and -100 - i, so the expected lists show
            // where each record went.
            c.savedTextLength[i] = qint32(100 + i);
            c.spareLong[i] = qint32(-100 - i);
        }
        QVERIFY(sortSiblingsByCaption(c, LibraryTree(c), 2));
        QCOMPARE(shapeOf(c).remove(QLatin1Char('!')), QStringLiteral("L(000:010,000:010,000:030,000:050,001:000)"));
        // The sorted order is records 0, 2, 5, 4, 1, 3. The two 000:010 marks keep their order (2
        // before 5), and 001:000 sorts after 000:050.
        QCOMPARE(c.savedTextLength, (QList<qint32>{100, 102, 105, 104, 101, 103}));
        QCOMPARE(c.spareLong, (QList<qint32>{-100, -102, -105, -104, -101, -103}));

        // Here record 2 is a child of record 1 (reference 2), so 000:050 has a subtree and sorting
        // its siblings is refused.
        c = rawLibrary({rawRecord(0, 1, "L"), rawRecord(1, 4, "000:050"), rawRecord(2, 4, "x"), rawRecord(1, 4, "000:010")});
        const LibraryContent before = c;
        QVERIFY(!sortSiblingsByCaption(c, LibraryTree(c), 3));
        QCOMPARE(c, before);
    }

    void sixteenBitIndexLimitRefusesNewNodes()
    {
        LibraryContent c = libraryOfShape("A(a1)");
        const NodeRecord lesson = c.nodes.at(0);
        // Fills the library with copies of lesson A up to MaxLibraryNodes, so no further node
        // fits.
        while (c.nodeCount() < MaxLibraryNodes) {
            c.nodes << lesson;
            c.savedTextLength << 0;
            c.spareLong << 0;
        }
        QVERIFY(!insertMark(c, LibraryTree(c), 0, "x"));
        QVERIFY(!appendLesson(c, "/m.mp3", "{\\rtf1 }"));
        c.nodes.removeLast();
        c.savedTextLength.removeLast();
        c.spareLong.removeLast();
        // With one slot free, the mark goes in after a1 at position 2, and the count is back at
        // the limit.
        QCOMPARE(*insertMark(c, LibraryTree(c), 0, "x"), 2);
        QCOMPARE(c.nodeCount(), MaxLibraryNodes);
        // The references of the records that moved still fit.
        QCOMPARE(c.nodes.last().relativeIndex, qint16(1));
    }

    void appendLessonBuildsALessonWithItsFirstMark()
    {
        LibraryContent c = libraryOfShape("A(a1) B");
        // The new lesson takes position 3 after B, and its first mark 000:000 takes position 4;
        // the mark's relativeIndex of 4 is the lesson's 1-based position.
        QCOMPARE(*appendLesson(c, "/media/new.mp3", "{\\rtf1 text}"), 3);
        QCOMPARE(shapeOf(c), QStringLiteral("A(a1) B /media/new.mp3(000:000)"));
        QCOMPARE(c.nodes.at(3).richTextString(), QStringLiteral("{\\rtf1 text}"));
        // The mark's rich text is a space followed by a zero byte, and the new lesson's expanded
        // field is 0.
        QCOMPARE(c.nodes.at(4).richText, QByteArray(" \0", 2));
        QCOMPARE(c.nodes.at(4).relativeIndex, qint16(4));
        QCOMPARE(c.nodes.at(3).expanded, qint16(0));
    }

    void shiftedCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<QString>("result"); // empty: refused
        // Captions are minutes and tenths of a second with 600 tenths to the minute, so one tenth
        // back from 001:000 is 000:599.
        QTest::newRow("a tenth back") << "001:005" << -1 << qint64(600000) << "001:004";
        QTest::newRow("back over a minute") << "001:000" << -1 << qint64(600000) << "000:599";
        QTest::newRow("not below zero") << "000:000" << -1 << qint64(600000) << "";
        QTest::newRow("forward over a minute") << "000:599" << 1 << qint64(600000) << "001:000";
        // Forward steps are bounded by the media length: 000:011 is 1100 ms, allowed at a length
        // of 1100 and refused at 1099. A length of 0 refuses every forward step, while backward
        // steps ignore the length.
        QTest::newRow("up to the media length") << "000:010" << 1 << qint64(1100) << "000:011";
        QTest::newRow("not past the media length") << "000:010" << 1 << qint64(1099) << "";
        QTest::newRow("no media length") << "000:010" << 1 << qint64(0) << "";
        // Minutes are read as a whole number, so 1000:000 less one tenth gives 999:599.
        QTest::newRow("four minute digits count whole") << "1000:000" << -1 << qint64(0) << "999:599";
        QTest::newRow("no time caption") << "ab.mp3" << -1 << qint64(600000) << "";
    }
    void shiftedCaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, step);
        QFETCH(qint64, lengthMs);
        QFETCH(QString, result);
        QCOMPARE(lirra::shiftedCaption(caption, step, lengthMs).value_or(QString()), result);
    }

    void siblingCaptionsBlockAShift()
    {
        const LibraryContent c = libraryOfShape("A(000:000,000:010) B(000:011)");
        const LibraryTree tree(c);
        // Record 2 is 000:010, and its sibling 000:000 blocks a shift onto that caption.
        QVERIFY(siblingHasCaption(c, tree, 2, "000:000"));
        QVERIFY(!siblingHasCaption(c, tree, 2, "000:010")); // itself
        QVERIFY(!siblingHasCaption(c, tree, 2, "000:011")); // another lesson's mark
    }

    void repairUpgradesOldTimeCaptionsOnly()
    {
        // Record 0 is a lesson with children. Records 2 and 3 carry the out-of-range references 0
        // and -2.
        LibraryContent c = rawLibrary({rawRecord(1, 1, "012:34"), rawRecord(1, 4, "012:34"), rawRecord(0, 1, "ab.mp3"),
                                       rawRecord(-2, 4, "1:2345"), rawRecord(1, 4, "012:340")});
        const QList<qsizetype> changed = repairRecords(c, LibraryTree(c));
        // Only record 1's caption is upgraded, by appending a 0, and only record 1 is reported,
        // though the references of records 2 and 3 are also reset to 1.
        QCOMPARE(changed, (QList<qsizetype>{1}));
        QCOMPARE(c.nodes.at(0).captionText(), QStringLiteral("012:34")); // has children
        QCOMPARE(c.nodes.at(1).captionText(), QStringLiteral("012:340"));
        QCOMPARE(c.nodes.at(2).captionText(), QStringLiteral("ab.mp3"));
        QCOMPARE(c.nodes.at(3).captionText(), QStringLiteral("1:2345"));
        QCOMPARE(c.nodes.at(2).relativeIndex, qint16(1));
        QCOMPARE(c.nodes.at(3).relativeIndex, qint16(1));
        QCOMPARE(c.nodes.at(4).captionText(), QStringLiteral("012:340"));
    }

    void nodeToolbarState_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("enabled"); // one digit per button, left to right
        // Each state holds seven buttons, and the string gives one digit for each in the order the
        // state yields them.
        QTest::newRow("node 1") << "A" << "1011100";
        QTest::newRow("another lesson") << "B" << "1111100";
        QTest::newRow("a lesson without marks") << "C" << "1111100";
        // A first mark enables nothing, just like no selection, while a later mark enables only
        // the second button and the last two.
        QTest::newRow("first mark of a lesson") << "b1" << "0000000";
        QTest::newRow("first mark of node 1") << "a1" << "0000000";
        QTest::newRow("another mark") << "b2" << "0100011";
        QTest::newRow("no selection") << "" << "0000000";
    }
    void nodeToolbarState()
    {
        QFETCH(QString, selected);
        QFETCH(QString, enabled);
        const LibraryContent c = libraryOfShape("A(a1) B(b1,b2) C");
        const NodeToolbarState state = lirra::nodeToolbarState(LibraryTree(c), positionOf(c, selected));
        QString digits;
        // NodeToolbarState is iterated as a range of booleans, and each one becomes a single
        // digit.
        for (bool on : state)
            digits += on ? '1' : '0';
        QCOMPARE(digits, enabled);
    }
};

QTEST_GUILESS_MAIN(TreeOperationsTest)
#include "tree_operations_test.moc"

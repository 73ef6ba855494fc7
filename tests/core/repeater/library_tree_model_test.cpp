/*
 * Tests that LibraryTreeModel mirrors a LibraryDocument as a tree of top-level records and their
 * children, with documents built from shape strings such as "A(a1,a2) B". Every test but the last
 * attaches a QAbstractItemModelTester so each change is also checked against Qt's model rules. A
 * caption edit must reach views as one dataChanged on that node, and replacing the content as one
 * modelReset.
 */
#include "core/repeater/library_tree_model.h"
#include "core/repeater/tree_operations.h"

#include "support/library_shape.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace lirra;
using lirra::test::libraryOfShape;

class LibraryTreeModelTest : public QObject {
    Q_OBJECT
private slots:
    void mirrorsTheRecords()
    {
        LibraryDocument document;
        LibraryTreeModel model(document);
        // The tester is attached while the document is still empty, so it also checks the reset
        // that fills it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);

        document.replaceContent(libraryOfShape("A(a1,a2) B C(c1)"));
        QCOMPARE(model.rowCount(), 3);
        const QModelIndex a = model.index(0, 0);
        QCOMPARE(a.data().toString(), QStringLiteral("A"));
        QCOMPARE(model.rowCount(a), 2);
        QCOMPARE(a.data(LibraryTreeModel::ImageKeyRole).toString(), QStringLiteral("f7"));
        QCOMPARE(model.index(1, 0).data(LibraryTreeModel::ImageKeyRole).toString(), QStringLiteral("f8"));
        const QModelIndex a2 = model.index(1, 0, a);
        QCOMPARE(a2.data().toString(), QStringLiteral("a2"));
        QCOMPARE(a2.data(LibraryTreeModel::NodeKeyRole).toString(), QStringLiteral("r3"));
        QCOMPARE(model.parent(a2), a);
        QCOMPARE(LibraryTreeModel::positionOf(a2), 2);
        // Positions count records in tree order: A=0, a1=1, a2=2, B=3, C=4, c1=5, so 5 is C's
        // first child and 6 lies past the last record.
        QCOMPARE(model.indexOf(5), model.index(0, 0, model.index(2, 0)));
        QVERIFY(!model.indexOf(6).isValid());
    }

    void captionEditIsADataChangeAndStructureEditAReset()
    {
        LibraryDocument document;
        document.replaceContent(libraryOfShape("A(a1,a2) B"));
        LibraryTreeModel model(document);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Position 2 is a2, so only that node's index may be reported as changed.
        document.setCaption(2, "000:010");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.indexOf(2));
        QCOMPARE(model.indexOf(2).data().toString(), QStringLiteral("000:010"));
        QCOMPARE(reset.count(), 0);

        LibraryContent c = document.content();
        // The structural edit goes through a copy of the content and replaceContent, which resets
        // the model; removing a1 leaves A with one child.
        QVERIFY(deleteNode(c, document.tree(), 1));
        document.replaceContent(c);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(model.index(0, 0)), 1);
    }

    // Old six-character time captions are shown with their tenths once the tree is built.
    void rebuiltTreeShowsRepairedCaptions()
    {
        LibraryDocument document;
        LibraryTreeModel model(document);
        document.replaceContent(libraryOfShape("A(012:34) ab.mp3"));
        QCOMPARE(model.index(0, 0, model.index(0, 0)).data().toString(), QStringLiteral("012:340"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("ab.mp3"));
        // The repaired caption is also in the document's records, at position 1, not only in the
        // model's display text.
        QCOMPARE(document.content().nodes.at(1).captionText(), QStringLiteral("012:340"));
    }
};

QTEST_GUILESS_MAIN(LibraryTreeModelTest)
#include "library_tree_model_test.moc"

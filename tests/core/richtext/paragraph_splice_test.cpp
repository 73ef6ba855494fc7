/*
 * Checks that paragraphSpliceBetween finds the single run of paragraphs where two documents
 * differ, and that replaceParagraphs, given that run taken from the second document, turns a copy
 * of the first into the second. documentOf and piecesOf convert between short strings and
 * documents, so each row can state both texts compactly. A replacement whose range falls outside
 * the document must return false and leave it as it was.
 */
#include "core/richtext/paragraph_splice.h"

#include <QtTest>

using namespace lirra;

namespace {

// "a|b|c": one paragraph per piece; an upper-case piece is centred (same text, other paragraph).
RichDocument documentOf(const QString &pieces)
{
    RichDocument document;
    // Cleared so that the document holds exactly the listed pieces, with no extra starting
    // paragraph from the default document.
    document.paragraphs.clear();
    for (const QString &piece : pieces.split(u'|')) {
        RichParagraph paragraph;
        paragraph.appendText(piece.toLower(), TextFormat());
        // The stored text is always lower-cased, so "B" and "b" differ only in alignment.
        if (piece != piece.toLower())
            paragraph.alignment = RichParagraph::Alignment::Center;
        document.paragraphs.append(paragraph);
    }
    return document;
}

QString piecesOf(const RichDocument &document)
{
    QStringList pieces;
    for (const RichParagraph &p : document.paragraphs)
        pieces << (p.alignment == RichParagraph::Alignment::Center ? p.plainText().toUpper() : p.plainText());
    return pieces.join(u'|');
}

} // namespace

class ParagraphSpliceTest : public QObject {
    Q_OBJECT
private slots:
    void spliceTurnsOneTextIntoTheOther_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");

        // first is the start index shared by both documents, removed is the number of paragraphs
        // of the first document that are replaced, and inserted is the number of paragraphs of the
        // second that are put in.
        QTest::newRow("equal") << u"a|b|c"_qs << u"a|b|c"_qs << 0 << 0 << 0;
        QTest::newRow("one paragraph typed in") << u"a|b|c"_qs << u"a|bx|c"_qs << 1 << 1 << 1;
        // Alignment alone makes two paragraphs differ.
        QTest::newRow("alignment only") << u"a|b|c"_qs << u"a|B|c"_qs << 1 << 1 << 1;
        QTest::newRow("paragraph split") << u"a|bc|d"_qs << u"a|b|c|d"_qs << 1 << 1 << 2;
        QTest::newRow("paragraphs joined") << u"a|b|c|d"_qs << u"a|bc|d"_qs << 1 << 2 << 1;
        // A side that would be empty takes in the paragraph before the run.
        QTest::newRow("inserted in the middle") << u"a|c"_qs << u"a|b|c"_qs << 0 << 1 << 2;
        QTest::newRow("removed at the end") << u"a|b|c"_qs << u"a|b"_qs << 1 << 2 << 1;
        // ... or after it at the start.
        QTest::newRow("removed at the start") << u"a|b|c"_qs << u"b|c"_qs << 0 << 2 << 1;
        // Two leading "a" match and use up the shorter document, so one "a" is left to remove;
        // widening back gives first 1, removed 2, inserted 1.
        QTest::newRow("equal paragraphs repeated") << u"a|a|a"_qs << u"a|a"_qs << 1 << 2 << 1;
        QTest::newRow("all different") << u"a|b"_qs << u"x|y|z"_qs << 0 << 2 << 3;
        QTest::newRow("single paragraphs") << u"a"_qs << u"b"_qs << 0 << 1 << 1;
        // Only the first and last paragraphs differ, but one run must cover both, so all four are
        // replaced.
        QTest::newRow("change at both ends") << u"a|b|c|d"_qs << u"x|b|c|y"_qs << 0 << 4 << 4;
    }

    void spliceTurnsOneTextIntoTheOther()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        const RichDocument a = documentOf(from);
        const RichDocument b = documentOf(to);
        const ParagraphSplice splice = paragraphSpliceBetween(a, b);
        QCOMPARE(splice, (ParagraphSplice{first, removed, inserted}));

        RichDocument result = a;
        // The run starts at the same index in both documents, so mid(first, inserted) takes
        // exactly the new paragraphs from b.
        QVERIFY(replaceParagraphs(result, splice.first, splice.removed, b.paragraphs.mid(splice.first, splice.inserted)));
        QCOMPARE(piecesOf(result), to);
        // The text it was copied from is untouched.
        QCOMPARE(piecesOf(a), from);
    }

    void replacementOutsideTheTextChangesNothing_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::newRow("negative start") << -1 << 1 << 1;
        QTest::newRow("start past the end") << 4 << 0 << 1;
        QTest::newRow("range past the end") << 2 << 2 << 1;
        QTest::newRow("negative count") << 0 << -1 << 1;
        // Removing all three paragraphs with nothing put in is refused, since it would leave a
        // document without paragraphs.
        QTest::newRow("nothing left") << 0 << 3 << 0;
    }

    void replacementOutsideTheTextChangesNothing()
    {
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        RichDocument document = documentOf(u"a|b|c"_qs);
        // mid(0, inserted) supplies at most one valid new paragraph, so each row can fail only
        // because of its range.
        QVERIFY(!replaceParagraphs(document, first, removed, documentOf(u"x|y"_qs).paragraphs.mid(0, inserted)));
        QCOMPARE(piecesOf(document), u"a|b|c"_qs);
    }
};

QTEST_GUILESS_MAIN(ParagraphSpliceTest)
#include "paragraph_splice_test.moc"

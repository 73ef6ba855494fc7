/*
 * Tests RichTextUndo bound to a RichTextBox. The undo object keeps a ring of snapshots and its own
 * copy of the text, text(), which must always describe the same document as the box. quietly()
 * runs a change that is not an undo step, reset() starts afresh, and group() makes a change made
 * in code into one step. describe() turns documents into strings, so screens can be compared.
 */
#include "gui/widgets/rich_text_undo.h"

#include "core/richtext/rich_text_describe.h"
#include "gui/widgets/rich_text_box.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace lirra;
using namespace lirra::gui;
using lirra::test::describe;

namespace {

// Six English/Chinese paragraph pairs. Each English line has a blue timing mark with its index and
// one bold word. The Chinese line of pair 2 is centred.
RichDocument lesson()
{
    RichDocument doc;
    // The list is cleared first, so the document holds exactly the twelve paragraphs built here.
    doc.paragraphs.clear();
    TextFormat plain;
    TextFormat mark = plain;
    mark.color = RgbColor{0, 0, 255};
    TextFormat word = plain;
    word.bold = true;
    for (int i = 0; i < 6; ++i) {
        RichParagraph english;
        english.appendText(QStringLiteral("【00:0%1.0】").arg(i), mark);
        english.appendText(u"She told me the ", plain);
        english.appendText(u"library", word);
        english.appendText(u" stays open.", plain);
        RichParagraph chinese;
        chinese.appendText(u"她说图书馆开着。", plain);
        if (i == 2)
            chinese.alignment = RichParagraph::Alignment::Center;
        doc.paragraphs << english << chinese;
    }
    return doc;
}

struct Rig {
    RichTextBox box;
    RichTextUndo undo{&box};
    Rig()
    {
        // The lesson is loaded quietly and then reset, so it is the starting screen and no earlier
        // state is kept.
        undo.quietly([&] { box.setRichDocument(lesson()); });
        undo.reset();
        box.show();
        box.setFocus();
    }
    // The box's current document rendered as a string, for comparison with stored screens and with
    // the undo copy.
    QString screen() const { return describe(box.richDocument()); }
};

struct Edit {
    const char *name;
    std::function<void(Rig &)> run;
};

} // namespace

class RichTextUndoTest : public QObject {
    Q_OBJECT
private slots:
    // Each kind of change keeps the binding's copy equal to the box's text; undoing them one by
    // one shows each earlier text exactly, and redoing them shows each later one.
    void editsUndoneAndRedoneOneByOne()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"p.png"_qs);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(picture, "PNG"));

        // Nine edits made by keys, by mouse-free selection and by grouped setters. They cover
        // splits, joins, formats across several paragraphs, pastes, pictures and deleting the last
        // paragraph.
        const std::vector<Edit> edits{
            {"typed in a paragraph", [](Rig &r) { r.box.setSelectionStart(20); QTest::keyClicks(&r.box, u"ab"_qs); }},
            {"paragraph split", [](Rig &r) { r.box.setSelectionStart(30); QTest::keyClick(&r.box, Qt::Key_Return); }},
            {"paragraphs joined", [](Rig &r) {
                 r.box.setSelectionStart(r.box.text().indexOf(u"她"_qs));
                 QTest::keyClick(&r.box, Qt::Key_Backspace);
             }},
            {"selection over paragraphs typed over", [](Rig &r) {
                 r.box.select(40, 150);
                 QTest::keyClicks(&r.box, u"z"_qs);
             }},
            {"bold over paragraphs", [](Rig &r) {
                 r.box.select(5, 120);
                 r.undo.group([&] { r.box.setSelectionBold(true); });
             }},
            {"alignment", [](Rig &r) {
                 r.box.setSelectionStart(r.box.text().size() - 3);
                 r.undo.group([&] { r.box.setSelectionAlignment(Qt::AlignRight); });
             }},
            {"paragraphs pasted", [&](Rig &r) {
                 r.box.setSelectionStart(10);
                 r.undo.group([&] { r.box.replaceSelection(u"one\r\ntwo\r\nthree"_qs); });
             }},
            {"picture", [&](Rig &r) {
                 r.box.setSelectionStart(3);
                 r.undo.group([&] { QVERIFY(r.box.insertPicture(picture)); });
             }},
            {"last paragraph removed", [](Rig &r) {
                 const QString t = r.box.text();
                 r.box.select(t.lastIndexOf(u"\r\n"_qs), int(t.size()));
                 QTest::keyClick(&r.box, Qt::Key_Delete);
             }},
        };

        Rig rig;
        QStringList screens{rig.screen()};
        for (const Edit &edit : edits) {
            edit.run(rig);
            // Every edit must change the screen and leave the undo copy equal to it.
            QVERIFY2(screens.last() != rig.screen(), edit.name);
            QVERIFY2(describe(rig.undo.text()) == rig.screen(), edit.name);
            screens << rig.screen();
        }
        // The nine edits plus this key make ten, so screens holds 11 entries, indices 0 to 10.
        QTest::keyClick(&rig.box, Qt::Key_X); // more than ten snapshots: the oldest are gone
        screens << rig.screen();
        QVERIFY(rig.undo.ring().stored() >= 10);

        // i runs from 9 down to 1, giving nine undos. After them no undo is left, so screen 0
        // cannot be reached again.
        for (qsizetype i = screens.size() - 2; i >= screens.size() - 10; --i) {
            QVERIFY(rig.undo.undoEnabled());
            rig.undo.undo();
            QVERIFY2(rig.screen() == screens[i], qPrintable(QString::number(i)));
            QVERIFY2(describe(rig.undo.text()) == screens[i], qPrintable(QString::number(i)));
        }
        QVERIFY(!rig.undo.undoEnabled());
        // i runs from 2 to 10, giving nine redos that walk forward to the newest screen.
        for (qsizetype i = screens.size() - 9; i < screens.size(); ++i) {
            rig.undo.redo();
            QVERIFY2(rig.screen() == screens[i], qPrintable(QString::number(i)));
        }
        QVERIFY(!rig.undo.redoEnabled());
    }

    // A text loaded quietly is no step: the copy of the text follows the load, and a step back
    // from the next edit shows the snapshot taken before the load.
    void quietLoadThenEdit()
    {
        Rig rig;
        QTest::keyClicks(&rig.box, u"q"_qs);
        const QString typed = rig.screen();
        RichDocument other = lesson();
        // Only the first three paragraphs are kept, so this load differs from the typed screen.
        other.paragraphs.resize(3);
        rig.undo.quietly([&] { rig.box.setRichDocument(other); });
        // The quiet load adds no snapshot, so the ring still holds one.
        QCOMPARE(rig.undo.ring().stored(), 1);
        rig.box.setSelectionStart(4);
        QTest::keyClicks(&rig.box, u"w"_qs);
        QCOMPARE(describe(rig.undo.text()), rig.screen());
        // One undo after "w" goes back past the quiet load to the screen with "q".
        rig.undo.undo();
        QCOMPARE(rig.screen(), typed);
        QCOMPARE(describe(rig.undo.text()), typed);
    }
};

QTEST_MAIN(RichTextUndoTest)
#include "rich_text_undo_test.moc"

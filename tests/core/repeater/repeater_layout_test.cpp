/*
 * Checks the repeater window's geometry, in twips, as pure functions. A layout starts from
 * initialRepeaterLayout and is passed by value through resizedLayout, treePaneLayout and
 * splitterDraggedLayout, which each return a new layout, so the tests chain them in the order a
 * window would see a resize, a pane toggle or a drag. Table rows give the main edges, and the
 * other sizes are checked as fixed offsets from the window size or from each other. The font
 * checks split a family list into the Chinese and English menus and read the editor's font-size
 * list.
 */
#include "core/repeater/font_menus.h"
#include "core/repeater/repeater_layout.h"

#include <QTest>

using namespace lirra;

namespace {

// Returns the layout of a w × h window. With the tree hidden it resizes, hides the pane and
// resizes again, so the final numbers come from resizing a layout whose pane is already hidden.
RepeaterLayout sized(int w, int h, bool treeShown = true)
{
    RepeaterLayout l = initialRepeaterLayout();
    if (!treeShown)
        l = treePaneLayout(resizedLayout(l, w, h), false);
    return resizedLayout(l, w, h);
}

} // namespace

class RepeaterLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void resize_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("treeShown");
        QTest::addColumn<int>("frame2Left");
        QTest::addColumn<int>("frame2Width");
        QTest::addColumn<int>("paneHeight");
        QTest::addColumn<int>("treeHeight");
        QTest::addColumn<int>("readerHeight");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<bool>("splitter");
        // 1600 × 1000 pixels is 24000 × 15000 twips.
        QTest::newRow("full screen, tree shown") << 24000 << 15000 << true << 2910 << 24000 - 2835 - 240 << 12750 << 12240 << 12600 << 24000 - 2835 - 240 - 60 << true;
        QTest::newRow("full screen, tree hidden") << 24000 << 15000 << false << 60 << 24000 - 225 << 12750 << 12240 << 12600 << 24000 - 225 - 60 << false;
        // With the tree shown, the right frame keeps its left edge at 2910 and is w − 3075 wide,
        // and the text boxes are 60 narrower. The heights are h − 2250 for the panes, 510 less for
        // the tree and h − 2400 for the reader: 9001 gives 6751, 6241 and 6601.
        QTest::newRow("odd size") << 15331 << 9001 << true << 2910 << 15331 - 3075 << 6751 << 6241 << 6601 << 15331 - 3135 << true;
        // Heights are not clamped at zero: h = 2000 gives a pane of −250, a tree of −760 and a
        // reader of −400.
        QTest::newRow("tiny window: negative sizes kept") << 900 << 2000 << true << 2910 << 900 - 3075 << -250 << -760 << -400 << 900 - 3135 << true;
    }
    // Besides the table columns, this checks the edges that must agree: both frames share one
    // height, the editor matches the tree's height, and the reader lines up with the editor.
    void resize()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, treeShown);
        const RepeaterLayout l = sized(w, h, treeShown);
        QTEST(l.frame2.left, "frame2Left");
        QTEST(l.frame2.width, "frame2Width");
        QTEST(l.frame1.height, "paneHeight");
        QCOMPARE(l.frame2.height, l.frame1.height);
        QTEST(l.tree.height, "treeHeight");
        QCOMPARE(l.editor.height, l.tree.height);
        QTEST(l.reader.height, "readerHeight");
        QTEST(l.editor.width, "textWidth");
        QCOMPARE(l.reader.width, l.editor.width);
        QCOMPARE(l.reader.left, l.editor.left);
        QCOMPARE(l.picture8.width, l.editor.width);
        // The dictation panel covers the reader, not a strip below its top.
        QCOMPARE(l.picture8.top, l.reader.top);
        QCOMPARE(l.picture8.height, l.reader.height);
        QTEST(l.splitterVisible, "splitter");
        // These strip widths follow only the window width, whether the tree is shown or hidden.
        QCOMPARE(l.picture4.width, w - 225);
        QCOMPARE(l.picture5.width, w - 255);
        QCOMPARE(l.clipPlayerWidth, w - 165);
        QCOMPARE(l.picSplit.top, l.frame1.top + 90);
        QCOMPARE(l.picSplit.height, l.frame1.height);
        QCOMPARE(l.tbToolBar.width, l.frame2.width - 100);
        QCOMPARE(l.speakerSliderLeft, w - 930);
        QCOMPARE(l.micSliderLeft, w - 530);
    }

    void splitterDrag_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("mouseX");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("toolbar3Left");
        // mouseX is added to the splitter's starting left edge of 2835, so 1000 gives 3835. The
        // result is then clamped to at least 60 and at most W − 1000, and Frame1 is 60 narrower
        // than that edge.
        QTest::newRow("drag right") << 24000 << 1000 << 3835 << 3775 - 400;
        QTest::newRow("drag far left: at least 60") << 24000 << -5000 << 60 << 2375; // Toolbar3 stays
        QTest::newRow("drag far right: at most W - 1000") << 24000 << 50000 << 23000 << 22940 - 400;
        // The upper bound is applied last, so in a 1050-wide window 1050 − 1000 = 50 beats the
        // lower bound of 60.
        QTest::newRow("narrow window: W - 1000 wins over 60") << 1050 << -5000 << 50 << 2375;
        // Toolbar3 stays at 2375 while Frame1 is at most 1800 wide. Once wider, it sits 400 before
        // Frame1's width: 1861 − 60 = 1801, and 1801 − 400 = 1401.
        QTest::newRow("Frame1 exactly 1800: Toolbar3 stays") << 24000 << 1860 - 2835 << 1860 << 2375;
        QTest::newRow("Frame1 1801: Toolbar3 follows") << 24000 << 1861 - 2835 << 1861 << 1401;
    }
    void splitterDrag()
    {
        QFETCH(int, w);
        QFETCH(int, mouseX);
        QFETCH(int, left);
        const RepeaterLayout l = splitterDraggedLayout(sized(w, 15000), mouseX);
        QCOMPARE(l.picSplit.left, left);
        QCOMPARE(l.frame1.width, left - 60);
        QCOMPARE(l.tree.width, left - 120);
        QCOMPARE(l.frame2.left, left + 75);
        QCOMPARE(l.frame2.width, w - left - 240);
        QCOMPARE(l.editor.width, w - left - 300);
        QTEST(l.toolbar3.left, "toolbar3Left");
    }

    // The splitter is dragged to 4835 first, to show that neither hiding nor showing the pane
    // keeps a dragged position.
    void treePaneToggles()
    {
        RepeaterLayout l = splitterDraggedLayout(sized(24000, 15000), 2000);
        l = treePaneLayout(l, false);
        QCOMPARE(l.frame2.left, 60);
        QCOMPARE(l.frame2.width, 24000 - 225);
        QCOMPARE(l.editor.width, 24000 - 285);
        QVERIFY(!l.splitterVisible);
        QVERIFY(!l.treeShown);
        // Shown again: back at the form's place, whatever the splitter had.
        l = treePaneLayout(l, true);
        QCOMPARE(l.picSplit.left, 2835);
        QCOMPARE(l.frame1.width, 2775);
        QCOMPARE(l.tree.width, 2715);
        QCOMPARE(l.frame2.left, 2910);
        QCOMPARE(l.frame2.width, 24000 - 2835 - 240);
        QCOMPARE(l.toolbar3.left, 2375);
        QVERIFY(l.splitterVisible);
        // A resize keeps the pane hidden or shown.
        QCOMPARE(resizedLayout(treePaneLayout(l, false), 20000, 12000).frame2.width, 20000 - 225);
    }

    void fontMenus_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("chinese");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<QStringList>("writesChinese");
        QTest::newRow("split in order") << QStringList{"宋体", "Arial", "黑体", "DejaVu Sans"} << QStringList{"宋体", "黑体"} << QStringList{"Arial", "DejaVu Sans"} << QStringList{};
        QTest::newRow("at sign: neither") << QStringList{"@宋体", "@Arial", "@"} << QStringList{} << QStringList{} << QStringList{};
        // Spaces are ignored only when testing the first character. The names go into the menus
        // untrimmed, and " @x" is dropped just like "@x".
        QTest::newRow("trimmed first character decides; names kept") << QStringList{"  楷体 ", " @x", " Noto"} << QStringList{"  楷体 "} << QStringList{" Noto"} << QStringList{};
        QTest::newRow("blank names: neither") << QStringList{"", "   "} << QStringList{} << QStringList{} << QStringList{};
        // A Latin letter with diacritics is not treated as Chinese and goes to the English menu,
        // while a CJK first character such as 日 goes to the Chinese one.
        QTest::newRow("non-Chinese wide letters are not double-byte") << QStringList{"Ünï", "日本"} << QStringList{"日本"} << QStringList{"Ünï"} << QStringList{};
        // A family named in writesChinese goes to the Chinese menu whatever its first letter, but
        // a name starting with @ is still left out of both menus.
        QTest::newRow("Latin-named fonts that write Chinese") << QStringList{"Noto Serif CJK SC", "Arial", "@Noto"} << QStringList{"Noto Serif CJK SC"} << QStringList{"Arial"} << QStringList{"Noto Serif CJK SC", "@Noto"};
    }
    void fontMenus()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, writesChinese);
        const FontMenus menus = splitFontMenus(families, writesChinese);
        QTEST(menus.chinese, "chinese");
        QTEST(menus.english, "english");
    }

    void fontSizes()
    {
        QStringList texts;
        QList<int> points;
        for (const FontSizeItem &item : editorFontSizes()) {
            texts << item.text;
            points << item.points;
        }
        // There are eleven sizes, and a one-digit size is padded with a space so that 9 takes two
        // places like the others.
        QCOMPARE(texts, (QStringList{"字号： 9", "字号：10", "字号：12", "字号：14", "字号：16", "字号：18",
                                     "字号：20", "字号：24", "字号：36", "字号：48", "字号：72"}));
        QCOMPARE(points, (QList<int>{9, 10, 12, 14, 16, 18, 20, 24, 36, 48, 72}));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(RepeaterLayoutTest)
#include "repeater_layout_test.moc"

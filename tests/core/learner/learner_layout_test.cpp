/*
 * Checks the layout function layOut against exact twip rectangles, for a 1000 × 700 px client and
 * for MinimumClientPixels. inputFor turns a client size in pixels into an Input. Each test then
 * either compares named Layout rectangles with hand-derived numbers, or checks properties such as
 * positive sizes, no overlap and staying inside the client width. The tests cover the strip views
 * at the top, the list panel with its splitter, the text panel rows, the option frames and the
 * toolbar sliders. Only rectangles are computed, so the suite runs under QTEST_GUILESS_MAIN.
 */
#include "core/learner/learner_layout.h"

#include <QtTest>

using namespace lirra;
using namespace lirra::learner_layout;

namespace {
// Builds the layout input for a client size. The outer size comes from outerSizeTwips and the
// client width is converted with TwipsPerPixel. The last field, 11000, is the width the text rows
// take, as the label1 and command2 checks in listPanelFormulas use it. The default splitter,
// FirstSplitterLeftTwips, is 3380 by those checks: picSplit starts there and ListView2 starts 45
// to its right.
Input inputFor(QSize clientPixels, bool playback = true, bool recording = false, int splitter = FirstSplitterLeftTwips)
{
    const QSize outer = outerSizeTwips(clientPixels);
    Input input{outer.width(), outer.height(), clientPixels.width() * TwipsPerPixel, playback, recording, splitter, 11000};
    // 390 twips is the answer box height that the dictation rows of textPanelRows expect.
    input.answerMinHeightTwips = 390;
    return input;
}

// Collects every rectangle of the list panel for the minimum-size checks. listView1 and file1 come
// first, at positions 0 and 1, which is the one pair the overlap loop leaves out.
QList<QRect> listPanelControls(const Layout &l)
{
    QList<QRect> rects{l.listView1, l.file1, l.listView2, l.listView3, l.text5};
    for (const QRect &r : l.command1)
        rects << r;
    for (const QRect &r : l.command7)
        rects << r;
    for (const QRect &r : l.label8)
        rects << r;
    return rects;
}
} // namespace

class LearnerLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // One row for each combination of the playback and recording strips. With both, the width
    // splits into two 7335-twip halves at 75 and 7470; with one or none, both strip rectangles
    // take the full 14730. The panel starts at 1395 whenever a strip shows, and at 675 when none
    // does, which is 720 higher.
    void stripViews_data()
    {
        QTest::addColumn<bool>("playback");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QRect>("picture4");
        QTest::addColumn<QRect>("picture6");
        QTest::addColumn<int>("panelTop");
        // F = 15 000 twips (1000 px).
        QTest::newRow("both") << true << true << QRect(75, 705, 7335, 630) << QRect(7470, 705, 7335, 630) << 1395;
        QTest::newRow("playback only") << true << false << QRect(75, 705, 14730, 630) << QRect(75, 705, 14730, 630)
                                       << 1395;
        QTest::newRow("recording only") << false << true << QRect(75, 705, 14730, 630) << QRect(75, 705, 14730, 630)
                                        << 1395;
        QTest::newRow("none") << false << false << QRect(75, 705, 14730, 630) << QRect(75, 705, 14730, 630) << 675;
    }
    void stripViews()
    {
        QFETCH(bool, playback);
        QFETCH(bool, recording);
        QFETCH(QRect, picture4);
        QFETCH(QRect, picture6);
        QFETCH(int, panelTop);
        const Layout l = layOut(inputFor({1000, 700}, playback, recording));
        QCOMPARE(l.picture4, picture4);
        QCOMPARE(l.picture6, picture6);
        // The rectangles do not change when a strip is off; only the visibility flags follow the
        // inputs.
        QCOMPARE(l.picture4Visible, playback);
        QCOMPARE(l.picture6Visible, recording);
        QCOMPARE(l.picture1.top(), panelTop);
        // picture2 sits 15 twips below picture1 in every row.
        QCOMPARE(l.picture2.top(), panelTop + 15);
        QVERIFY(l.picture4.bottom() < 1395 && l.picture6.right() < 15000);
    }

    // Removing the strip lifts the panel by 720 and gives that height to listView1, while picture1
    // grows by only 715.
    void withoutTheStripPanelsMoveUp720()
    {
        const Layout with = layOut(inputFor({1000, 700}, true, false));
        const Layout without = layOut(inputFor({1000, 700}, false, false));
        QCOMPARE(with.picture1.top() - without.picture1.top(), 720);
        QCOMPARE(without.listView1.height() - with.listView1.height(), 720);
        QCOMPARE(without.picture1.height() - with.picture1.height(), 715);
    }

    void listPanelFormulas()
    {
        // 1000 × 700 px client: W = 15 120, H = 10 965.
        const Layout l = layOut(inputFor({1000, 700}));
        // picture1 starts below the strips at 1395; picture2 is inset 45 from its left and 15 from
        // its top.
        QCOMPARE(l.picture1, QRect(0, 1395, 15240, 8820));
        QCOMPARE(l.picture2, QRect(45, 1410, 14925, 8805));
        QCOMPARE(l.listView1, QRect(0, 0, 3395, 7255));
        QCOMPARE(l.file1.top(), 7285);
        QCOMPARE(l.picSplit, QRect(3380, 0, 45, 8855));
        // ListView2 starts 45 right of the splitter at 3380 and is 11500 wide, so its right edge
        // plus one is 14925 = W − 195, the same bound the splitter test keeps.
        QCOMPARE(l.listView2, QRect(3425, 0, 11500, 4803));
        QCOMPARE(l.listView3, QRect(3425, 5898, 11500, 2921));
        QCOMPARE(l.text5, QRect(3440, 4848, 11470, 700));
        QCOMPARE(l.command1[0].topLeft(), QPoint(3485, 5603));
        // command1[2] and the buttons after it are placed from the right edge, not from the
        // splitter: 12320 = 15120 − 3620 + 820.
        QCOMPARE(l.command1[1].left(), 4325);
        QCOMPARE(l.command1[2].left(), 12320);
        QCOMPARE(l.command1[3].left(), 13400);
        QCOMPARE(l.command1[4].left(), 14140);
        // ListView2 left + ListView2 width \ 2 − 1330, then + 360, + 660, + 360.
        QCOMPARE(l.command7[0].left(), 3425 + 5750 - 1330);
        QCOMPARE(l.command7[3].left(), 3425 + 5750 - 1330 + 1380);
        QCOMPARE(l.label8[0].left(), l.command7[0].left() - 620);
        QCOMPARE(l.label8[1], QRect(l.command7[3].left() + 420, 5663, 500, 225));
        // The sentence text column is (15120 − 5720) / 2 = 4700, and the master slider stands 930
        // left of W, at 14190.
        QCOMPARE(l.sentenceTextColumnTwips, (15120 - 5720) / 2);
        QCOMPARE(l.masterSliderLeftTwips, 15120 - 930);
        // The English line centred in the text panel, the rest on its left edge.
        QCOMPARE(l.label1.left(), (14925 - 11000) / 2 + 60);
        QCOMPARE(l.line1.left(), l.label1.left());
        // With label1 at (14925 − 11000) / 2 + 60 = 2022, command2 lands at 2022 + 11000 − 600 =
        // 12422 and command6 at 11422, the same values textPanelRows expects.
        QCOMPARE(l.command2.left(), l.label1.left() + 11000 - 600);
        QCOMPARE(l.command6.left(), l.command2.left() - 1000);
    }

    void splitter_data()
    {
        // clampSplitterLeft keeps the splitter between 60 and W − 1000. For W = 15120, −500 gives
        // 60, 20000 gives 14120, and 5000 is kept as it is.
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("left");
        QTest::newRow("beyond the left edge") << -500 << 60;
        QTest::newRow("beyond the right") << 20000 << 15120 - 1000;
        QTest::newRow("inside") << 5000 << 5000;
    }
    void splitter()
    {
        QFETCH(int, wanted);
        QFETCH(int, left);
        const int a = clampSplitterLeft(wanted, 15120);
        QCOMPARE(a, left);
        // For a window only 1000 twips wide, −500 gives 0 rather than 60.
        QCOMPARE(clampSplitterLeft(-500, 1000), 0);
        // A later resize keeps the lists right of the splitter and inside the window.
        const Layout l = layOut(inputFor({1000, 700}, true, false, a));
        QCOMPARE(l.listView2.left(), a + 45);
        // With a = 5000, ListView2 starts at 5045 and is 15120 − 5000 − 240 = 9880 wide, ending at
        // 14924. Its right side therefore stays 195 inside W for any kept splitter.
        QCOMPARE(l.listView2.width(), 15120 - a - 240);
        QCOMPARE(l.listView2.right() + 1, 15120 - 195);
        // The left list and the file box are 15 wider than the splitter's left, so they reach 15
        // twips under it (listView1 is 3395 wide at the default 3380).
        QCOMPARE(l.listView1.width(), a + 15);
        QCOMPARE(l.file1.width(), a + 15);
        QCOMPARE(l.text5.left(), a + 60);
        QCOMPARE(l.command1[0].left(), a + 105);
        QCOMPARE(l.command1[2].left(), 15120 - 3620 + 820); // not moved by the splitter
    }

    void minimumSizeHasNoNegativeSizeNorOverlap_data()
    {
        // Runs with and without the strips, because removing them shifts every vertical position
        // in the panel.
        QTest::addColumn<bool>("playback");
        QTest::addColumn<bool>("recording");
        QTest::newRow("strip") << true << true;
        QTest::newRow("no strip") << false << false;
    }
    void minimumSizeHasNoNegativeSizeNorOverlap()
    {
        QFETCH(bool, playback);
        QFETCH(bool, recording);
        const QSize client = MinimumClientPixels;
        const Layout l = layOut(inputFor(client, playback, recording));
        const QList<QRect> rects = listPanelControls(l);
        for (const QRect &r : rects) {
            QVERIFY2(r.width() > 0 && r.height() > 0, qPrintable(QString::number(r.width())));
            QVERIFY(r.left() >= 0 && r.right() < client.width() * TwipsPerPixel);
            // Bottoms are checked against picture1's height because the panel controls use
            // coordinates inside picture1, where listView1 starts at y 0.
            QVERIFY(r.bottom() < l.picture1.height());
        }
        for (qsizetype i = 0; i < rects.size(); ++i)
            for (qsizetype j = i + 1; j < rects.size(); ++j) {
                // Only listView1 and file1 may touch at the minimum size; every other pair of
                // list-panel controls must be apart.
                const bool listAndFile = (i == 0 && j == 1);
                if (!listAndFile)
                    QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            }
        QVERIFY(l.picture4.width() > 0 && l.picture6.width() > 0);
        // label1 is checked against picture2's width because it lies in the text panel, not the
        // list panel.
        QVERIFY(l.label1.left() >= 0 && l.label1.right() < l.picture2.width());
        QVERIFY(l.command6.left() >= 0);
    }

    void textPanelRows_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<AnswerPlace>("place");
        QTest::addColumn<QRect>("answerBox");
        QTest::addColumn<QRect>("line1");
        QTest::addColumn<QRect>("command2"); // "答案"; "Lirra朗读" stands 1000 twips left of it
        // Dictation puts the answer box at 4600 with the 390-twip minimum height. line1 then sits
        // 45 below the box foot, at 5035, and the buttons sit at 5110.
        QTest::newRow("dictation: 4600 down, one line of text high")
            << QSize(1000, 700) << AnswerPlace::Dictation << QRect(2022, 4600, 11000, 390)
            << QRect(2022, 5035, 11000, 15) << QRect(12422, 5110, 600, 420);
        // 8805-twip panel: the box from 100 down to 250 above the foot, less the row of buttons,
        // whose foot stands 150 above the panel's.
        QTest::newRow("page") << QSize(1000, 700) << AnswerPlace::Page << QRect(2022, 100, 11000, 8015)
                              << QRect(2022, 8160, 11000, 15) << QRect(12422, 8235, 600, 420);
        // At the minimum size the rows keep their 11000 width and move left to 222, while the page
        // box shrinks from 8015 to 5015 twips high.
        QTest::newRow("dictation at the minimum size")
            << MinimumClientPixels << AnswerPlace::Dictation << QRect(222, 4600, 11000, 390)
            << QRect(222, 5035, 11000, 15) << QRect(10622, 5110, 600, 420);
        QTest::newRow("page at the minimum size") << MinimumClientPixels << AnswerPlace::Page
                                                  << QRect(222, 100, 11000, 5015) << QRect(222, 5160, 11000, 15)
                                                  << QRect(10622, 5235, 600, 420);
    }
    void textPanelRows()
    {
        QFETCH(QSize, client);
        QFETCH(AnswerPlace, place);
        QFETCH(QRect, answerBox);
        QFETCH(QRect, line1);
        QFETCH(QRect, command2);
        Input input = inputFor(client);
        input.answerPlace = place;
        const Layout l = layOut(input);
        QCOMPARE(l.answerBox, answerBox);
        QCOMPARE(l.label2.left(), l.label1.left());
        QCOMPARE(l.line1, line1);
        QCOMPARE(l.command2, command2);
        // command6 is 960 wide and starts 1000 left of command2, which leaves a 40-twip gap; the
        // next line checks that gap.
        QCOMPARE(l.command6, QRect(command2.left() - 1000, command2.top(), 960, 420));
        QVERIFY(!l.command6.intersects(l.command2));
        // Everything within the panel, the lines above the answer box.
        for (const QRect &r : {l.label1, l.label2, l.answerBox, l.line1, l.command2, l.command6})
            QVERIFY(r.left() >= 0 && r.right() < l.picture2.width() && r.bottom() < l.picture2.height());
        // Only dictation places the lines above the box; on a page the box starts at 100, above
        // the lines.
        if (place == AnswerPlace::Dictation)
            QVERIFY(l.label2.bottom() < l.answerBox.top());
    }

    // Frames are centred by floor division of the free width and stacked with 120-twip gaps.
    // (14925 − 6000) / 2 gives 4462 at top 120; the next frame starts at 120 + 2000 + 120 = 2240,
    // then 2240 + 1500 + 120 = 3860.
    void optionFramesCentredOneUnderAnother()
    {
        Input input = inputFor({1000, 700}); // Picture3 14 925 wide
        input.optionFrameSizesTwips = {QSize(6000, 2000), QSize(8001, 1500), QSize(3000, 800)};
        const Layout l = layOut(input);
        QCOMPARE(l.optionFrames[0], QRect(4462, 120, 6000, 2000));
        QCOMPARE(l.optionFrames[1], QRect(3462, 2240, 8001, 1500)); // (14 925 - 8001) \ 2
        QCOMPARE(l.optionFrames[2], QRect(5962, 3860, 3000, 800));
        // A frame wider than the panel overhangs both its sides (a floor division).
        input.optionFrameSizesTwips[0] = QSize(15000, 100);
        // (14925 − 15000) / 2 = −37.5 floors to −38, not to the −37 that truncation would give.
        QCOMPARE(layOut(input).optionFrames[0].left(), -38);
    }

    void toolbarSlidersAndFrameLines()
    {
        const Layout l = layOut(inputFor({1000, 700})); // W = 15 120, client 15 000 wide
        QCOMPARE(l.masterSliderLeftTwips, 14190);
        // The mic slider stands 400 twips right of the master slider.
        QCOMPARE(l.micSliderLeftTwips, 14590);
        // Three line right ends and two edge x positions, all right of both sliders and left of
        // the 15000-twip client edge.
        QCOMPARE(l.toolbarLineRightTwips, (std::array<int, 3>{14955, 14940, 14970}));
        QCOMPARE(l.toolbarEdgeXTwips, (std::array<int, 2>{14955, 14940}));
        // The sliders stand side by side left of the edge lines, all inside the client area.
        QVERIFY(l.masterSliderLeftTwips + SliderWidthTwips < l.micSliderLeftTwips);
        QVERIFY(l.micSliderLeftTwips + SliderWidthTwips < l.toolbarEdgeXTwips[1]);
        QVERIFY(l.toolbarLineRightTwips[2] < 15000);
    }
};

QTEST_GUILESS_MAIN(LearnerLayoutTest)
#include "learner_layout_test.moc"

#include "core/learner/learner_layout.h"

#include <algorithm>

namespace lirra::learner_layout {

namespace {
constexpr int FrameSideTwips = 60;
constexpr int CaptionTwips = 345;
constexpr int EditButtonHeightTwips = 285; // fits between the sentence text and the deleted list
constexpr int ArrowWidthTwips = 300;
constexpr int ShiftLabelWidthTwips = 500;
constexpr int ShiftLabelHeightTwips = 225;
constexpr int Text5HeightTwips = 700;
constexpr int AnswerButtonWidthTwips = 600;
constexpr int ReadAloudWidthTwips = 960;
constexpr int ButtonHeightTwips = 420;
constexpr int EnglishLineHeightTwips = 1400;
constexpr int ChineseLineTopTwips = 1500;
constexpr int DictationAnswerTopTwips = 4600;
constexpr int DictationAnswerHeightTwips = 240;
constexpr int PageAnswerTopTwips = 100;
constexpr int PageAnswerBottomGapTwips = 250 - PageAnswerTopTwips; // the box is panel height - 250 high
constexpr int LineGapTwips = 45;       // answer box to Line1
constexpr int ButtonGapTwips = 60;     // Line1 to the buttons
constexpr int OptionFrameGapTwips = 120;

int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

QSize outerSizeTwips(QSize clientPixels)
{
    return {clientPixels.width() * TwipsPerPixel + 2 * FrameSideTwips,
            clientPixels.height() * TwipsPerPixel + 2 * FrameSideTwips + CaptionTwips};
}

int clampSplitterLeft(int wantedLeftTwips, int outerWidthTwips)
{
    const int left = std::max(wantedLeftTwips, SplitterLowestLeftTwips);
    return std::min(left, outerWidthTwips - SplitterRightGapTwips);
}

Layout layOut(const Input &in)
{
    const int W = in.outerWidthTwips;
    const int H = in.outerHeightTwips;
    const int F = in.innerWidthTwips;
    const int a = in.splitterLeftTwips;
    const bool strip = in.playbackWave || in.recordingWave;
    Layout out;

    // The strip: a view whose option is off is hidden.
    const int half = floorDiv(F - 330, 2);
    if (in.playbackWave && in.recordingWave) {
        out.picture4 = QRect(75, StripTopTwips, half, StripHeightTwips);
        out.picture6 = QRect(half + 135, StripTopTwips, half, StripHeightTwips);
    } else {
        out.picture4 = QRect(75, StripTopTwips, F - 270, StripHeightTwips);
        out.picture6 = QRect(75, StripTopTwips, F - 270, StripHeightTwips);
    }
    out.picture4Visible = in.playbackWave;
    out.picture6Visible = in.recordingWave;
    out.label9 = QRect(240, 105, std::max(0, out.picture6.width() - 480), 240);

    // Vertical: with the strip the panels start under it, without it they move up 720 twips.
    const int panelTop = strip ? 1395 : 675;
    const int picture1Height = strip ? H - 2145 : H - 1430;
    const int listView1Height = strip ? H - 3710 : H - 2990;
    const int listView2Height = strip ? floorDiv(2 * (H - 2560), 3) - 800 : floorDiv(2 * (H - 1840), 3) - 800;
    const int listView3Height = strip ? floorDiv(H - 2560, 3) + 120 : floorDiv(H - 1840, 3) + 120;
    const int listView3Top = strip ? floorDiv(2 * (H - 2500), 3) + 255 : floorDiv(2 * (H - 1810), 3) + 285;

    out.picture1 = QRect(0, panelTop, W + 120, picture1Height);
    out.picture2 = QRect(45, panelTop + 15, W - 195, picture1Height - 15);
    out.picture3 = out.picture2;

    // The list panel. The sentence lists take the width right of the splitter, W - a - 240,
    // which is W - 3620 at the first splitter left; the lesson list the width left of it.
    const int listLeft = a + SplitterWidthTwips;
    const int listWidth = W - a - 240;
    out.listView1 = QRect(0, 0, a + 15, listView1Height);
    const int file1Top = listView1Height + 30;
    out.file1 = QRect(0, file1Top, a + 15, std::max(0, picture1Height - file1Top));
    out.picSplit = QRect(a, 0, SplitterWidthTwips, listView1Height + 1600);
    out.listView2 = QRect(listLeft, 0, listWidth, listView2Height);
    // Without the strip the formulas let the deleted list overhang the panel by a pixel.
    out.listView3 = QRect(listLeft, listView3Top, listWidth, std::min(listView3Height, picture1Height - listView3Top));
    out.text5 = QRect(listLeft + 15, listView2Height + 45, listWidth - 30, Text5HeightTwips);
    out.sentenceTextColumnTwips = std::max(0, floorDiv(listWidth - 2100, 2));

    const int buttonTop = out.listView2.top() + listView2Height + 800;
    out.command1[0] = QRect(listLeft + 60, buttonTop, 780, EditButtonHeightTwips);
    out.command1[1] = QRect(listLeft + 900, buttonTop, 780, EditButtonHeightTwips);
    // "保存修改", "拆分", "合并" stay where the first splitter left puts them.
    const int firstListWidth = W - 3620;
    out.command1[2] = QRect(firstListWidth + 820, buttonTop, 1000, EditButtonHeightTwips);
    out.command1[3] = QRect(firstListWidth + 1900, buttonTop, 700, EditButtonHeightTwips);
    out.command1[4] = QRect(firstListWidth + 2640, buttonTop, 700, EditButtonHeightTwips);
    int arrowLeft = listLeft + floorDiv(listWidth, 2) - 1330;
    const int arrowGaps[4] = {0, 360, 660, 360};
    for (int i = 0; i < 4; ++i) {
        arrowLeft += arrowGaps[i];
        out.command7[i] = QRect(arrowLeft, buttonTop, ArrowWidthTwips, EditButtonHeightTwips);
    }
    out.label8[0] = QRect(out.command7[0].left() - 620, buttonTop + 60, ShiftLabelWidthTwips, ShiftLabelHeightTwips);
    out.label8[1] = QRect(out.command7[3].left() + 420, buttonTop + 60, ShiftLabelWidthTwips, ShiftLabelHeightTwips);

    // The text panel: the English line centred, the rest aligned on its left edge.
    const int label1Left = floorDiv(out.picture2.width() - in.englishLineWidthTwips, 2) + 60;
    out.label1 = QRect(label1Left, 100, in.englishLineWidthTwips, EnglishLineHeightTwips);
    out.label2 = QRect(label1Left, ChineseLineTopTwips, in.englishLineWidthTwips, EnglishLineHeightTwips);
    // Under the answer box: Line1, then one row with "答案" ending at the English line's right
    // edge and the read-aloud button 1000 twips left of it. On a page the box leaves that row
    // room at the panel's foot, so its height is the panel height - 250 less the row.
    const int belowBoxTwips = LineGapTwips + 15 + ButtonGapTwips + ButtonHeightTwips;
    QRect answer;
    if (in.answerPlace == AnswerPlace::Dictation) {
        answer = QRect(label1Left, DictationAnswerTopTwips, in.englishLineWidthTwips,
                       std::max(DictationAnswerHeightTwips, in.answerMinHeightTwips));
    } else {
        const int height = out.picture2.height() - PageAnswerTopTwips - PageAnswerBottomGapTwips - belowBoxTwips;
        answer = QRect(label1Left, PageAnswerTopTwips, in.englishLineWidthTwips, std::max(in.answerMinHeightTwips, height));
    }
    out.answerBox = answer;
    out.line1 = QRect(label1Left, answer.top() + answer.height() + LineGapTwips, ThinLineLengthTwips, 15);
    const int rowTop = out.line1.top() + out.line1.height() + ButtonGapTwips;
    out.command2 = QRect(label1Left + in.englishLineWidthTwips - 600, rowTop, AnswerButtonWidthTwips, ButtonHeightTwips);
    out.command6 = QRect(out.command2.left() - 1000, rowTop, ReadAloudWidthTwips, ButtonHeightTwips);

    // The options panel: each frame centred by (panel width - frame width) \ 2, one under another.
    int frameTop = OptionFrameGapTwips;
    for (std::size_t i = 0; i < in.optionFrameSizesTwips.size(); ++i) {
        const QSize size = in.optionFrameSizesTwips[i];
        out.optionFrames[i] = QRect(floorDiv(out.picture3.width() - size.width(), 2), frameTop, size.width(), size.height());
        frameTop += size.height() + OptionFrameGapTwips;
    }

    out.masterSliderLeftTwips = W - 930;
    out.micSliderLeftTwips = W - 530;
    out.toolbarLineRightTwips = {W - 165, W - 180, W - 150};
    out.toolbarEdgeXTwips = {W - 165, W - 180};
    return out;
}

} // namespace lirra::learner_layout

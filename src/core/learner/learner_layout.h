#pragma once
// The learner window's layout in twips, worked out from the window's outer size W × H, its inner
// (client) width F, the two waveform options, the splitter's left edge and the English line's
// width. y counts from the top of the client area, the toolbar included; the children of the
// three panels are placed relative to their panel. "\" in the formulas is a floor division.
//
// Outer sizes are derived from the client size in one place (outerSizeTwips): the window's frame
// is taken as 60 twips either side and a 345-twip caption, as the formulas expect.

#include "core/common/twips.h"

#include <QRect>
#include <QSize>

#include <array>

namespace lirra::learner_layout {

constexpr int FirstSplitterLeftTwips = 3380;
constexpr int SplitterWidthTwips = 45;
constexpr int SplitterLowestLeftTwips = 60;
constexpr int SplitterRightGapTwips = 1000; // the splitter stops at W - 1000
constexpr int StripTopTwips = 705;
constexpr int StripHeightTwips = 630;
constexpr int ThinLineLengthTwips = 11000; // Line1
constexpr int SliderWidthTwips = 330;       // each volume slider; they stand 400 twips apart
// Below this client size some formula would give a negative or overlapping size.
constexpr QSize MinimumClientPixels{760, 500};

// Where the text panel's answer box stands: 4600 twips from the panel top in dictation; from
// 100 twips down to the row of buttons at the panel's foot for the full text and exercises.
enum class AnswerPlace { Dictation, Page };

struct Input {
    int outerWidthTwips = 0;  // W
    int outerHeightTwips = 0; // H
    int innerWidthTwips = 0;  // F
    bool playbackWave = true;   // "放音波形图"
    bool recordingWave = false; // "录音波形图"
    int splitterLeftTwips = FirstSplitterLeftTwips; // a, as clampSplitterLeft left it
    int englishLineWidthTwips = 0; // Label1
    AnswerPlace answerPlace = AnswerPlace::Dictation;
    int answerMinHeightTwips = 0; // the answer box's one line of text in its font, frame included
    // The options panel's frames "学习模式", "选项设置", "播放顺序", as they want to be.
    std::array<QSize, 3> optionFrameSizesTwips{};
};

struct Layout {
    // The strip, relative to the client area.
    QRect picture4; // playback view; Picture5 takes its width
    QRect picture6; // recording view; Picture7 takes its width
    bool picture4Visible = true;
    bool picture6Visible = false;
    QRect label9; // in Picture6
    // The panels, relative to the client area.
    QRect picture1, picture2, picture3;
    // In Picture1.
    QRect listView1, file1, picSplit, listView2, listView3, text5;
    std::array<QRect, 5> command1;  // "↓删除", "↑恢复", "保存修改", "拆分", "合并"
    std::array<QRect, 4> command7;  // the arrow buttons
    std::array<QRect, 2> label8;    // the shift labels
    int sentenceTextColumnTwips = 0; // "原文" and "译文", both lists
    // In Picture2: the English and Chinese lines, the answer box, the thin line under it, "答案"
    // and "Lirra朗读" (on one row under the line).
    QRect label1, label2, answerBox, line1, command2, command6;
    // In Picture3: the three frames one under another, each centred on its own.
    std::array<QRect, 3> optionFrames;
    // The two volume sliders' left edges.
    int masterSliderLeftTwips = 0;
    int micSliderLeftTwips = 0;
    // The toolbar's frame lines, in client x: the right ends of the top, second and bottom
    // lines (each starts at 0) and the x of the two vertical edge lines at the right end.
    std::array<int, 3> toolbarLineRightTwips{};
    std::array<int, 2> toolbarEdgeXTwips{};
};

// W and H from the client size in pixels.
QSize outerSizeTwips(QSize clientPixels);

// The splitter's new left edge a for a drag to left + pointer x: at least 60 (first), at most
// W - 1000 (then).
int clampSplitterLeft(int wantedLeftTwips, int outerWidthTwips);

Layout layOut(const Input &input);

} // namespace lirra::learner_layout

/*
 * Computes the repeater window's control rectangles in twips. Each function takes a RepeaterLayout
 * by value and returns a changed copy, using nothing but its arguments and the constants here.
 * initialRepeaterLayout fixes the starting positions, resizedLayout derives heights and outer
 * widths from the window size, and treePaneLayout and splitterDraggedLayout move the boundary
 * between the tree pane and the text pane. Each of those last three ends with layOutPanes, which
 * derives the widths inside Frame2 and the tree separator from the frames' widths, so the frame
 * widths must be set before it runs.
 */
#include "core/repeater/repeater_layout.h"

#include <algorithm>

namespace lirra {

namespace {

// Both panes start at PaneTop; the tree pane's right edge and the splitter's starting left edge
// are at TreePaneSplitLeft.
constexpr int PaneTop = 1590;
constexpr int TreePaneSplitLeft = 2835;

// Widths that follow the panes' widths: separator lines, the editor toolbar, the text boxes and
// the dictation panel.
void layOutPanes(RepeaterLayout &l)
{
    // Example: frame2.width 9000 gives editor and reader 8940, editor toolbar 8900 and textLine
    // 9000 − 15 − 30 = 8955.
    l.textLine.width = l.frame2.width - 15 - l.textLine.left;
    l.treeLine.width = l.frame1.width - 30 - l.treeLine.left;
    l.tbToolBar.width = l.frame2.width - 100;
    l.editor.width = l.frame2.width - 60;
    l.reader.width = l.editor.width;
    l.picture8.left = l.editor.left;
    l.picture8.width = l.editor.width;
}

void applyToolbar3Rule(RepeaterLayout &l)
{
    // With a tree pane of 1800 twips or less the close button keeps its previous left.
    if (l.frame1.width > 1800)
        l.toolbar3.left = l.frame1.width - 400;
}

} // namespace

RepeaterLayout initialRepeaterLayout()
{
    RepeaterLayout l;
    l.toolbar4 = {0, 0, 0, 630};
    l.picture4 = {60, 660, 0, 225};
    l.picture5 = {60, 900, 0, 630};
    l.frame1 = {60, PaneTop, TreePaneSplitLeft - 60, 0};
    l.toolbar2 = {30, 45, 2310, 360};
    l.toolbar3 = {l.frame1.width - 400, 45, 360, 360};
    l.treeLine = {30, 420, 0, 15};
    l.tree = {30, 450, l.frame1.width - 60, 0};
    l.picSplit = {TreePaneSplitLeft, PaneTop + 90, 60, 0};
    l.frame2 = {TreePaneSplitLeft + 75, PaneTop, 0, 0};
    l.tbToolBar = {30, 45, 0, 360};
    l.textLine = {30, 420, 0, 15};
    l.editor = {30, 450, 0, 0};
    l.reader = {30, 90, 0, 0};
    // The dictation panel lies exactly over the reader (it takes the reader's height), so no cut
    // line of the lesson text shows above it.
    l.picture8 = {30, l.reader.top, 0, 0};
    return l;
}

RepeaterLayout resizedLayout(RepeaterLayout l, int w, int h)
{
    l.windowWidth = w;
    l.windowHeight = h;
    l.toolbar4.width = w - 120;
    l.picture4.width = w - 225;
    l.picture5.width = w - 255;
    l.clipPlayerWidth = l.picture5.width + 90;
    // Example: a 12000 × 9000 window gives panes 6750 high, tree and editor 6240, and reader 6600.
    l.frame1.height = h - 2250;
    l.frame2.height = l.frame1.height;
    l.tree.height = l.frame1.height - 510;
    l.editor.height = l.tree.height;
    l.reader.height = l.editor.height + 360;
    l.reader.left = l.editor.left;
    l.picture8.height = l.reader.height;
    l.picSplit.top = l.frame1.top + 90;
    l.picSplit.height = l.frame1.height;
    if (!l.treeShown) {
        l.frame2.left = 60;
        l.frame2.width = w - 225;
        l.splitterVisible = false;
    } else {
        l.splitterVisible = true;
        l.frame2.width = w - l.picSplit.left - 240;
    }
    layOutPanes(l);
    l.speakerSliderLeft = w - 930;
    l.micSliderLeft = w - 530;
    return l;
}

RepeaterLayout treePaneLayout(RepeaterLayout l, bool shown)
{
    l.treeShown = shown;
    const int w = l.windowWidth;
    if (!shown) {
        l.frame2.left = 60;
        l.frame2.width = w - 225;
        l.splitterVisible = false;
    } else {
        // Showing the tree always restores the starting split, splitter at 2835 and text pane at
        // 2910, so an earlier drag is dropped.
        l.frame2.left = 2910;
        l.picSplit.left = 2910 - 75;
        l.frame1.width = l.picSplit.left - 60;
        l.tree.width = l.frame1.width - 60;
        l.splitterVisible = true;
        l.frame2.width = w - l.picSplit.left - 240;
        applyToolbar3Rule(l);
    }
    layOutPanes(l);
    return l;
}

RepeaterLayout splitterDraggedLayout(RepeaterLayout l, int mouseXTwips)
{
    const int w = l.windowWidth;
    // Example: a splitter at 2835 dragged by −3000 gives max(−165, 60) = 60; in a window narrower
    // than 1060 the W − 1000 bound, applied last, wins even below 60.
    int left = std::max(l.picSplit.left + mouseXTwips, 60);
    left = std::min(left, w - 1000);
    l.picSplit.left = left;
    l.frame1.width = left - 60;
    l.tree.width = l.frame1.width - 60;
    l.frame2.left = left + 75;
    l.frame2.width = w - left - 240;
    applyToolbar3Rule(l);
    layOutPanes(l);
    return l;
}

} // namespace lirra

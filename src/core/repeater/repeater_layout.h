#pragma once
// The repeater window's layout in twips (15 twips = 1 pixel at 96 dpi). W and H are the window's
// outer width and height. Sizes may come out negative in a very small window; they become 0 only
// when applied to controls. Rectangles of controls inside Frame1 and Frame2 are relative to their
// frame.

namespace lirra {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

struct RepeaterLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    bool treeShown = true;
    bool splitterVisible = true;

    TwipsRect toolbar4;     // main toolbar strip
    TwipsRect picture4;     // the clip player's position slider
    int clipPlayerWidth = 0;
    TwipsRect picture5;     // breakpoint strip (Picture9 has the same size)
    TwipsRect frame1;       // tree pane
    TwipsRect toolbar2;     // node toolbar, in Frame1
    TwipsRect toolbar3;     // tree pane close button, in Frame1
    TwipsRect treeLine;     // separator under the node toolbar, in Frame1
    TwipsRect tree;         // TreeView2, in Frame1
    TwipsRect picSplit;     // splitter
    TwipsRect frame2;       // text pane
    TwipsRect tbToolBar;    // editor toolbar, in Frame2
    TwipsRect textLine;     // separator under the editor toolbar, in Frame2
    TwipsRect editor;       // RichTextBox1, in Frame2
    TwipsRect reader;       // RichTextBox2, in Frame2
    TwipsRect picture8;     // dictation panel, in Frame2
    int speakerSliderLeft = 0;
    int micSliderLeft = 0;

    friend bool operator==(const RepeaterLayout &, const RepeaterLayout &) = default;
};

// The layout as the window is created, before its first resize.
RepeaterLayout initialRepeaterLayout();

// The window took the outer size widthTwips × heightTwips (not called while minimised).
RepeaterLayout resizedLayout(RepeaterLayout layout, int widthTwips, int heightTwips);

// "目录" down (shown) or up (hidden).
RepeaterLayout treePaneLayout(RepeaterLayout layout, bool shown);

// The splitter was dragged with the left button to mouseXTwips, relative to its own left edge.
// Its new left edge is clamped to at least 60 first and to at most W − 1000 last.
RepeaterLayout splitterDraggedLayout(RepeaterLayout layout, int mouseXTwips);

} // namespace lirra

// The repeater's editor holding a lesson text of about 1 MB (time marks, English sentences and
// their Chinese lines, some words bold and coloured), offscreen, with its ten-step undo bound.
// Times one keystroke with the snapshot it takes, one undo step and one redo step, each with the
// window events it leaves behind. Target: each ≤ 50 ms. Checks afterwards that the text on
// screen is the stored snapshot the undo binding says it shows.

#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/rich_text_undo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace lirra;
using namespace lirra::gui;

namespace {

// An odd count, so the element at index size / 2 of the sorted times is the true median (index 4
// of 9).
constexpr int Rounds = 9;
constexpr double TargetMs = 50;

// Adds English and Chinese paragraph pairs until the counted length reaches characters, so the
// result may overshoot by up to one pair.
RichDocument lessonOfAbout(qsizetype characters)
{
    RichDocument doc;
    // Cleared first so that the document holds only the generated paragraphs.
    doc.paragraphs.clear();
    TextFormat plain;
    plain.halfPoints = 18;
    TextFormat mark = plain;
    mark.color = RgbColor{0, 0, 255};
    TextFormat word = plain;
    word.bold = true;
    word.color = RgbColor{255, 0, 0};
    qsizetype total = 0;
    // tenths grows by 41 per pair and is shown as two zero-padded three-digit numbers, tenths /
    // 600 and tenths % 600. For example, 656 gives "【001:056】".
    for (int tenths = 0; total < characters; tenths += 41) {
        RichParagraph english;
        english.appendText(QStringLiteral("【%1:%2】").arg(tenths / 600, 3, 10, QLatin1Char('0')).arg(tenths % 600, 3, 10, QLatin1Char('0')),
                           mark);
        english.appendText(u"She told me that the ", plain);
        english.appendText(u"library", word);
        english.appendText(u" would stay open late on Friday evenings.", plain);
        RichParagraph chinese;
        chinese.appendText(u"她告诉我图书馆星期五晚上会开到很晚。", plain);
        // The count is the plain text of both paragraphs plus 4 per pair.
        total += english.plainText().size() + chinese.plainText().size() + 4;
        doc.paragraphs << english << chinese;
    }
    return doc;
}

struct Figure {
    double medianMs;
    double maxMs;
};

// Each round includes processEvents, so the window events a step leaves behind are timed with it.
// The result is the median and the maximum over Rounds.
Figure measure(const std::function<void()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void report(const char *what, const Figure &f)
{
    // Only the median decides "ok" or "OVER"; the maximum is printed for information.
    std::printf("%-44s median %7.2f ms   max %7.2f ms   target <= %.0f ms   %s\n", what, f.medianMs, f.maxMs, TargetMs,
                f.medianMs <= TargetMs ? "ok" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QApplication is constructed, because the platform plugin is chosen
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RichTextBox editor;
    editor.resize(1000, 700);
    editor.show();
    RichTextUndo undo(&editor);
    QElapsedTimer load;
    load.start();
    // The lesson is loaded inside quietly, and reset follows before any keystroke is measured.
    undo.quietly([&] { editor.setRichDocument(lessonOfAbout(1 << 20)); });
    undo.reset();
    QCoreApplication::processEvents();
    std::printf("lesson text: %lld characters, %d paragraphs, loaded in %.1f ms\n",
                static_cast<long long>(editor.text().size()), editor.document()->blockCount(),
                double(load.nsecsElapsed()) / 1e6);
    // Puts the caret in the middle of the text, so each typed 'a' lands inside the large document.
    editor.setSelectionStart(editor.text().size() / 2);
    editor.setFocus();

    // Each round sends a press and a release of 'a' straight to the editor, bypassing the platform
    // input.
    const Figure key = measure([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&editor, &release);
    });
    report("one keystroke with its snapshot", key);
    std::printf("snapshots stored: %d\n", undo.ring().stored());
    // Nine undo steps in a row; the printed depth shows how far the ring went back.
    const Figure step = measure([&] { undo.undo(); });
    report("one undo step", step);
    std::printf("undo depth reached: %d\n", undo.ring().depth());
    const Figure back = measure([&] { undo.redo(); });
    report("one redo step", back);
    // The exit code is 1 when the editor's document differs from the slot the ring says it shows.
    const bool same = editor.richDocument() == undo.ring().slot(undo.ring().shownSlot());
    std::printf("text on screen is the snapshot shown (depth %d): %s\n", undo.ring().depth(), same ? "yes" : "NO");
    return same ? 0 : 1;
}

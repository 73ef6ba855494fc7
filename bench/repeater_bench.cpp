// The repeater window over a library of 20,000 nodes (1,000 lessons × 19 marks, a lesson text of
// about 2 KB each), offscreen, with a fake clip player. Times each case as the user-interface
// thread spends it: the call and the window events it leaves behind (layout and painting).
// Targets: selectNode ≤ 16 ms in every case; the tree's press-and-save ≤ 50 ms.

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/repeater/library_codec.h"
#include "core/repeater/library_tree_model.h"
#include "gui/repeater/repeater_window.h"
#include "gui/widgets/rich_text_box.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/recording_message_sink.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace lirra;

namespace {

constexpr int Lessons = 1000;
constexpr int MarksPerLesson = 19;
// Fifteen rounds make an odd count, so measure's median is times[15 / 2] = times[7], the eighth of
// the sorted timings, and its largest is the fifteenth.
constexpr int Rounds = 15;

// Builds a flat node list in which each lesson record is followed at once by its marks; each mark
// names its lesson through relativeIndex, the lesson's 1-based position (lesson 0 is 1, lesson 1
// is 21 after 20 records), held within qint16's range by std::min.
LibraryContent generate()
{
    LibraryContent c;
    for (int l = 0; l < Lessons; ++l) {
        // The lesson text gets one line per mark, built with the same captionFromTenths(m * 37) as
        // the mark records below, so the text and the marks line up: mark 2 uses
        // captionFromTenths(74) in both.
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
                                     "\\viewkind4\\uc1\\pard\\f0\\fs18 Lesson %1\r\n").arg(l + 1);
        for (int m = 0; m < MarksPerLesson; ++m)
            rtf += QStringLiteral("\\par \\'a1\\'be%1\\'a1\\'bf This is sentence %2 of the lesson, \\'c4\\'e3\\'ba\\'c3.\r\n")
                       .arg(captionFromTenths(m * 37))
                       .arg(m + 1);
        rtf += QStringLiteral("\\par }\r\n");
        NodeRecord lesson;
        lesson.setCaptionText(QStringLiteral("/home/learner/media/lesson %1.mp3").arg(l + 1));
        lesson.setRichTextString(rtf);
        c.nodes << lesson;
        const auto lessonIndex = static_cast<qint16>(std::min(c.nodes.size(), qsizetype(32767)));
        for (int m = 0; m < MarksPerLesson; ++m) {
            NodeRecord mark;
            mark.relation = NodeRecord::RelationChild;
            mark.relativeIndex = lessonIndex;
            mark.setCaptionText(captionFromTenths(m * 37));
            mark.setRichTextString(QStringLiteral(" "));
            c.nodes << mark;
        }
    }
    // One zero entry per node in each of these lists, so they are as long as nodes when the
    // content is encoded.
    c.savedTextLength.resize(c.nodes.size());
    c.spareLong.resize(c.nodes.size());
    return c;
}

// Median and largest of one case's Rounds timings, in milliseconds.
struct Figure {
    double medianMs = 0;
    double maxMs = 0;
};

// Runs `prepare` untimed and then `step` timed, with the events it posts, Rounds times.
Figure measure(const std::function<void(int)> &prepare, const std::function<void(int)> &step)
{
    QList<double> times;
    for (int i = 0; i < Rounds; ++i) {
        prepare(i);
        // The events prepare left are run before the clock starts, so its layout and painting are
        // not charged to the step.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        step(i);
        // This event run is inside the timing, so the layout and painting the step posts count
        // towards it.
        QCoreApplication::processEvents();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.last()};
}

// A case is met only if its largest round is within the target, so one slow round out of fifteen
// prints MISSED.
void print(const char *what, const Figure &f, double targetMs)
{
    std::printf("%-52s median %7.2f ms   max %7.2f ms   target <= %.0f ms   %s\n", what, f.medianMs, f.maxMs, targetMs,
                f.maxMs <= targetMs ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, since the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const AppPaths paths(dir.filePath("data"), dir.filePath("cache"), dir.filePath("config"));
    paths.ensureFolders();
    const LibraryContent content = generate();
    if (!writeFileAtomically(paths.defaultLibraryPath(), encodeLibrary(content))) {
        std::fprintf(stderr, "cannot write the library\n");
        return 1;
    }
    const SettingsStore settings(paths.configFolder());
    test::RecordingMessageSink sink;
    test::FakeFileDialogs dialogs;
    test::FakeLauncher launcher;
    RepeaterWindow::Ports ports;
    ports.clipPlayer = std::make_unique<test::FakeClipPlayer>();
    ports.messages = &sink;
    ports.dialogs = &dialogs;
    ports.launcher = &launcher;

    // The opening time spans construction, show and the first event run, so the window's first
    // layout and painting are in it.
    QElapsedTimer opening;
    opening.start();
    RepeaterWindow window(paths, settings, std::move(ports));
    window.resize(1600, 1000);
    window.show();
    QCoreApplication::processEvents();
    std::printf("library: %lld nodes; window opened and showed node 1 in %.1f ms\n",
                static_cast<long long>(window.controller().document().nodeCount()), opening.nsecsElapsed() / 1e6);

    RepeaterController &c = window.controller();
    // Record position of a lesson.
    const auto lessonPosition = [&](int lesson) { return c.document().tree().childrenOf(-1)[size_t(lesson)]; };
    // Positions are 0-based and selectNode takes them 1-based: position 10000 is
    // selectNode(10001).
    const auto select = [&](qsizetype position) { c.selectNode(position + 1); };

    // Both selections stay in lesson 500: prepare takes one of its marks 1 to 9, the step one of
    // marks 10 to 18, since i % 9 keeps 10 + 8 within the 19 marks.
    print("selectNode: a mark of the lesson shown",
          measure([&](int i) { select(lessonPosition(500) + 1 + i % 9); },
                  [&](int i) { select(lessonPosition(500) + 10 + i % 9); }),
          16);
    // Each round goes between two lessons not used before, 100 + i and 700 + i, so the step always
    // leaves the lesson shown.
    print("selectNode: a mark of another lesson",
          measure([&](int i) { select(lessonPosition(100 + i) + 3); }, [&](int i) { select(lessonPosition(700 + i) + 5); }),
          16);
    print("selectNode: a lesson",
          measure([&](int i) { select(lessonPosition(200 + i) + 2); }, [&](int i) { select(lessonPosition(800 + i)); }),
          16);
    // Each round edits a fresh lesson, 300 + i, so earlier moves never change which mark is moved.
    print("moving a mark down (structural edit, tree reset, selectNode)",
          measure([&](int i) { select(lessonPosition(300 + i) + 4); }, [&](int) { c.moveNodeDown(); }),
          16);
    // prepare ends with a move, so the timed selectNode is the first after a structural edit.
    print("selectNode just after moving a mark",
          measure([&](int i) {
              select(lessonPosition(400 + i) + 4);
              c.moveNodeDown();
          },
                  [&](int i) { select(lessonPosition(400 + i) + 2); }),
          16);

    // The tree's press with a lesson selected: commit of an edited lesson text and the save of
    // the whole library, then the press moves the selection and the mark is shown.
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("TreeView2"));
    auto *model = static_cast<LibraryTreeModel *>(tree->model());
    auto *reader = window.findChild<gui::RichTextBox *>(QStringLiteral("RichTextBox2"));
    // Sends the press and the release straight to the viewport with sendEvent, so the tree handles
    // them inside the timed step; a point outside the viewport is reported but still pressed.
    const auto pressAt = [&](qsizetype position) {
        const QRect item = tree->visualRect(model->indexOf(position));
        const QPoint at(item.left() + 20, item.center().y());
        if (!tree->viewport()->rect().contains(at))
            std::printf("mark %lld is not on screen: %d,%d\n", static_cast<long long>(position), at.x(), at.y());
        QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &release);
    };
    // Taken before the press rounds; a later modification time shows that a press saved the
    // library.
    const QDateTime writtenBefore = QFileInfo(paths.defaultLibraryPath()).lastModified();
    print("tree press with a lesson selected (commit + save + show)",
          measure(
              [&](int i) {
                  // Selecting a mark and then the lesson makes the lesson the current node afresh
                  // each round; expanding it and scrolling to its third mark puts that mark on
                  // screen for pressAt, and bolding the whole text on even rounds and unbolding it
                  // on odd ones leaves an edit for the press to commit.
                  select(lessonPosition(600 + i) + 1);
                  select(lessonPosition(600 + i));
                  tree->expand(model->indexOf(lessonPosition(600 + i)));
                  tree->scrollTo(model->indexOf(lessonPosition(600 + i) + 3));
                  reader->selectAll();
                  reader->setSelectionBold(i % 2 == 0);
              },
              [&](int i) { pressAt(lessonPosition(600 + i) + 3); }),
          50);
    std::printf("library file %s, %lld bytes\n",
                QFileInfo(paths.defaultLibraryPath()).lastModified() > writtenBefore ? "rewritten" : "NOT rewritten",
                static_cast<long long>(QFileInfo(paths.defaultLibraryPath()).size()));
    // After the last round, i = 14, the press should have selected mark 3 of lesson 614.
    if (c.selectedPosition() != lessonPosition(600 + Rounds - 1) + 3)
        std::printf("the press did not reach the mark (selected %lld)\n", static_cast<long long>(c.selectedPosition()));
    if (!sink.messages.isEmpty())
        std::printf("messages: %s\n", qPrintable(sink.messages.constFirst().text));
    return 0;
}

#include "core/repeater/repeater_controller.h"

#include "core/common/atomic_file.h"
#include "core/repeater/library_codec.h"
#include "core/repeater/tree_operations.h"
#include "core/richtext/rtf_reader.h"
#include "support/fakes/fake_lesson_text.h"
#include "support/file_bytes.h"
#include "support/library_mark_texts.h"
#include "support/repeater_controller_rig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace lirra;
using Box = LessonTextPort::Box;

namespace {

// A library whose lessons hold their marks in their texts: lesson X's text is "X" followed by one
// line per mark "【caption】 sentence caption".
LibraryContent lessonsWithTexts(const QString &shape)
{
    return test::libraryWithMarkTexts(shape, QStringLiteral(" sentence %1"));
}

// Lesson `lesson` of `content` gets the plain text `text`.
void setLessonText(LibraryContent &content, const QString &lesson, const QString &text)
{
    test::FakeLessonText box;
    box.editor.text = text;
    for (NodeRecord &record : content.nodes) {
        if (record.captionText() == lesson)
            record.setRichTextString(box.rtf(Box::Editor));
    }
}

struct Rig : test::RepeaterControllerRig<> {
    // The lessons' media files exist (empty) in the media folder, so showing a lesson asks for
    // no file; the template's lesson is found there through its stored Windows path.
    Rig() { touchMedia(QStringLiteral("第60课.mp3")); }

    QString library() const { return env.paths.defaultLibraryPath(); }
    void writeLibrary(const LibraryContent &content, const QString &path = {})
    {
        QVERIFY(writeFileAtomically(path.isEmpty() ? library() : path, encodeLibrary(content)));
        const LibraryTree tree(content);
        for (qsizetype lesson : tree.childrenOf(-1))
            touchMedia(content.nodes.at(lesson).captionText());
    }
    // Loads the default library holding `shape` and shows the node captioned `caption`.
    void open(const QString &shape, const QString &caption = {})
    {
        writeLibrary(lessonsWithTexts(shape));
        c.load();
        if (!caption.isEmpty())
            show(caption);
    }
    void show(const QString &caption) { c.selectNode(positionOf(caption) + 1); }
    QString lessonText(const QString &caption) const
    {
        return readRtf(c.document().content().nodes.at(positionOf(caption)).richTextString()).plainText();
    }
    LibraryContent onDisk(const QString &path = {}) const
    {
        LibraryContent content;
        QString error;
        decodeLibrary(test::fileBytes(path.isEmpty() ? library() : path), &content, &error);
        return content;
    }
    QString setting(const QString &key) const { return settings.get("mirlet", "Startup", key); }
};

} // namespace

class RepeaterControllerTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartOpensTheDefaultLibraryAtNodeOne()
    {
        Rig r;
        QVERIFY(TextLibrary::createLibrary(r.library()));
        QSignalSpy selection(&r.c, &RepeaterController::selectionChanged);
        r.c.load();
        QCOMPARE(r.setting("reallrt"), r.library());
        QCOMPARE(r.setting("realindex"), QStringLiteral("1"));
        QCOMPARE(r.c.selectedPosition(), 0);
        QCOMPARE(selection.count(), 1);
        QVERIFY(r.texts.reader.text.startsWith(QStringLiteral("【000:000】")));
        QCOMPARE(r.c.windowCaption(), QStringLiteral("Lirra复读机 V3.0　　") + r.library());
        QCOMPARE(r.c.mediaLine(), QStringLiteral("▲媒体文件：H:\\real\\media\\第60课.mp3"));
        QCOMPARE(r.c.nodeToolbar(), (NodeToolbarState{true, false, true, true, true, false, false}));
        QVERIFY(!r.c.dictationEnabled());
        QVERIFY(r.sink.messages.isEmpty());

        // The lesson shown last is remembered when the window unloads.
        r.c.selectNode(2);
        QCOMPARE(r.setting("realindex"), QStringLiteral("1"));
        r.writeLibrary(test::libraryOfShape("A(a1) B(b1)"));
        r.c.loadLibrary(4);
        QCOMPARE(r.setting("realindex"), QStringLiteral("1"));
        r.c.unload();
        QCOMPARE(r.setting("realindex"), QStringLiteral("3"));
    }

    void rememberedIndex_data()
    {
        QTest::addColumn<QString>("realindex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a lesson") << "3" << "B";
        QTest::newRow("a mark shows the mark") << "2" << "a1";
        QTest::newRow("not a number") << "abc" << "A";
        QTest::newRow("negative") << "-3" << "A";
        QTest::newRow("past the end") << "99999" << "A";
        QTest::newRow("empty") << "" << "A";
    }
    void rememberedIndex()
    {
        QFETCH(QString, realindex);
        Rig r;
        r.settings.save("mirlet", "Startup", "realindex", realindex);
        r.open("A(a1) B(b1)");
        QTEST(r.selected(), "shown");
    }

    // Missing, empty, truncated and count ≤ 0: one message in Chinese naming the file and the
    // reason, also when the start-up reads the file again; then an empty tree and empty texts,
    // every button and tree event still works and nothing is written.
    void unreadableLibrary_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "missing": no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray("missing") << "：找不到这个文件。";
        QTest::newRow("empty") << QByteArray() << "：文件已损坏：文件是空的。";
        QTest::newRow("truncated") << encodeLibrary(test::libraryOfShape("A(a1)")).left(40)
                                   << "：文件已损坏：2 个节点需要的字节超过剩下的 36 字节。";
        QTest::newRow("zero nodes") << QByteArray(4, '\0') << "：文件已损坏：节点数 0 小于 1。";
        QTest::newRow("negative count") << QByteArray("\xff\xff\xff\xff", 4) << "：文件已损坏：节点数 -1 小于 1。";
    }
    void unreadableLibrary()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Rig r;
        const QString path = r.env.file("bad.lrt");
        if (bytes != "missing") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        r.settings.save("mirlet", "Startup", "reallrt", path);
        r.texts.reader.text = "old text";
        r.c.load();
        r.c.startUpTick();
        QCOMPARE(r.sink.messages.size(), 1);
        QVERIFY2(r.sink.messages[0].text.startsWith("无法打开听写库“" + path + "”："), qPrintable(r.sink.messages[0].text));
        QVERIFY2(r.sink.messages[0].text.contains(path), qPrintable(r.sink.messages[0].text));
        QVERIFY2(r.sink.messages[0].text.contains(reason), qPrintable(r.sink.messages[0].text));
        QCOMPARE(r.c.selectedPosition(), -1);
        QCOMPARE(r.texts.reader.text, QString());
        QCOMPARE(r.c.nodeToolbar(), (NodeToolbarState{}));

        for (const char *key : {"起点", "目录", "目录", "编辑", "编辑", "句库", "帮助", "主页"})
            r.c.mainToolbarClicked(key);
        for (const NodeButtonInfo &button : nodeButtons())
            r.c.nodeToolbarClicked(button.key);
        r.c.addLesson();
        r.c.deleteSelection();
        r.c.shiftMark(1);
        r.c.treeMousePressed();
        r.c.treeArrowKeyPressed();
        r.c.treeNodeClicked(0);
        r.c.treeNodeCollapsed(0);
        QSignalSpy unloaded(&r.c, &RepeaterController::unloaded);
        r.c.unload();
        QCOMPARE(unloaded.count(), 1);
        QCOMPARE(r.sink.messages.size(), 1);
        if (bytes == "missing")
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(test::fileBytes(path), bytes);
        QVERIFY(!QFile::exists(r.env.paths.exportCoursePath()));
    }

    // The lesson shown is written to the settings once the selection has rested, or with the next
    // save: a killed program reopens at it, and arrow keys through the tree write nothing.
    void shownLessonIsRememberedAfterARest()
    {
        Rig r;
        r.open("A(a1) B(b1) C(c1)", "A");
        test::ManualTimer *rest = r.timers.timers.at(0);
        r.show("b1");
        r.show("c1");
        QCOMPARE(r.setting("realindex"), QStringLiteral("1"));
        QVERIFY(rest->fire());
        QCOMPARE(r.setting("realindex"), QStringLiteral("5"));
        r.show("B");
        QCOMPARE(r.setting("realindex"), QStringLiteral("5"));
        r.c.treeMousePressed(); // a lesson is selected: the library is saved, the lesson with it
        QCOMPARE(r.setting("realindex"), QStringLiteral("3"));
        QVERIFY(!rest->isActive());
    }

    // Every way of showing another node, or another lesson, first stores the typing into the lesson
    // it was typed in; no other lesson ever receives it.
    void showingAnotherNodeKeepsTheTyping_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("action");
        QTest::newRow("起点 on a lesson") << "A" << "起点";
        QTest::newRow("起点 on a mark") << "000:020" << "起点";
        QTest::newRow("F11 on a lesson") << "A" << "F11";
        QTest::newRow("F11 on a mark") << "000:020" << "F11";
        QTest::newRow("F10 to the next mark") << "000:000" << "F10";
        // Home, End, Page Up/Down, Left and Right move the tree's current node without a press.
        QTest::newRow("tree key to another lesson") << "000:020" << "key to B";
        QTest::newRow("tree key to the lesson of the mark") << "000:020" << "key to A";
        QTest::newRow("tree key from a lesson to its mark") << "A" << "key to 000:020";
        QTest::newRow("tree click on another lesson") << "A" << "click B";
        QTest::newRow("tree click on the shown node") << "A" << "click A";
        QTest::newRow("mark click in the reader") << "000:000" << "mark click";
        QTest::newRow("marker press") << "000:000" << "marker 2";
        QTest::newRow("collapse") << "000:020" << "collapse A";
        QTest::newRow("edit mode") << "000:020" << "编辑";
        QTest::newRow("close") << "A" << "close";
    }
    void showingAnotherNodeKeepsTheTyping()
    {
        QFETCH(QString, shown);
        QFETCH(QString, action);
        Rig r;
        r.writeLibrary(lessonsWithTexts("A(000:000,000:020) B(000:000,000:030)"));
        r.c.load();
        r.decoder.finish({}, QStringLiteral("not decoded"));
        r.show(shown);
        const QString bText = r.lessonText("B");
        const QString typed = r.texts.reader.text + QStringLiteral("\r\ntyped");
        r.texts.type(Box::Reader, typed);
        const auto node = [&](const QString &caption) { return r.positionOf(caption); };
        if (action == "起点" || action == "编辑")
            r.c.mainToolbarClicked(action);
        else if (action.startsWith("F"))
            r.c.functionKeyPressed(action.mid(1).toInt());
        else if (action.startsWith("key to "))
            r.c.treeNodeClicked(node(action.mid(7)));
        else if (action.startsWith("click ")) {
            r.c.treeMousePressed();
            r.c.treeNodeClicked(node(action.mid(6)));
        } else if (action == "mark click") {
            r.texts.select(Box::Reader, int(r.texts.reader.text.indexOf("【000:020】")), 0);
            r.c.clickMark();
            QCOMPARE(r.selected(), QStringLiteral("000:020"));
        } else if (action == "marker 2") {
            r.c.markerPressed(2);
            QCOMPARE(r.selected(), QStringLiteral("000:020"));
        } else if (action == "collapse A")
            r.c.treeNodeCollapsed(node("A"));
        r.c.unload();
        QCOMPARE(r.lessonText("A"), typed);
        QCOMPARE(r.lessonText("B"), bText);
        QCOMPARE(readRtf(r.onDisk().nodes.at(node("A")).richTextString()).plainText(), typed);
        QCOMPARE(readRtf(r.onDisk().nodes.at(node("B")).richTextString()).plainText(), bText);
    }

    // A node of a lesson whose media file is missing, the file dialog cancelled: the node is the
    // selection and its lesson's text, toolbar and media line are shown; the player keeps its clip.
    // The next press, marker press or close stores the typing of the lesson before into that
    // lesson only.
    void cancelledMediaDialogShowsTheNewLesson_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a mark of the lesson") << "000:030";
        QTest::newRow("the lesson") << "B";
    }
    void cancelledMediaDialogShowsTheNewLesson()
    {
        QFETCH(QString, target);
        Rig r;
        const QString gone = QStringLiteral("H:\\gone\\B.mp3");
        LibraryContent content = lessonsWithTexts("A(000:000,000:020) B(000:000,000:030)");
        content.nodes[3].setCaptionText(gone);
        r.writeLibrary(content);
        QFile::remove(r.media(gone));
        r.c.load();
        r.show("000:020");
        const QString aTyped = r.texts.reader.text + QStringLiteral("\r\ntyped in A");
        r.texts.type(Box::Reader, aTyped);
        const QString bText = r.lessonText(gone);
        const QString clip = r.player.clip_get_source();

        r.show(target == "B" ? gone : target);
        QCOMPARE(r.dialogs.requests.size(), 1);
        QCOMPARE(r.c.selectedPosition(), target == "B" ? 3 : 5);
        QCOMPARE(r.texts.reader.text, bText);
        QCOMPARE(r.c.nodeToolbar(), nodeToolbarState(r.c.document().tree(), r.c.selectedPosition()));
        QCOMPARE(r.c.mediaLine(), "▲媒体文件：" + gone);
        QCOMPARE(r.player.clip_get_source(), clip);
        QCOMPARE(r.c.loadedLesson(), r.positionOf("A"));
        QCOMPARE(r.lessonText("A"), aTyped);

        r.c.treeMousePressed();
        r.c.markerPressed(1);
        r.c.unload();
        QCOMPARE(r.lessonText("A"), aTyped);
        QCOMPARE(r.lessonText(gone), bText);
        QCOMPARE(readRtf(r.onDisk().nodes.at(3).richTextString()).plainText(), bText);
    }

    void newLibrary()
    {
        Rig r;
        r.open("A(a1) B(b1)", "B");
        r.texts.type(Box::Reader, "B edited");
        const QString taken = r.env.paths.libraryFolder() + "/taken.lrt";
        r.writeLibrary(test::libraryOfShape("T"), taken);

        // An existing name: the message, and the current library stays open, already saved.
        r.dialogs.answers << taken;
        r.c.mainToolbarClicked("新建");
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.sink.messages[0].text, QStringLiteral("文件已存在，请输入其它文件名！"));
        QCOMPARE(r.sink.messages[0].title, QStringLiteral("新建听写库"));
        QCOMPARE(r.sink.messages[0].icon, MessageIcon::Information);
        QCOMPARE(r.dialogs.requests[0].kind, QStringLiteral("save"));
        QCOMPARE(r.dialogs.requests[0].folder, r.env.paths.libraryFolder() + "/");
        QCOMPARE(r.dialogs.requests[0].filter, QStringLiteral("lrt files (*.lrt)"));
        QCOMPARE(r.c.document().currentPath(), r.library());
        QCOMPARE(r.selected(), QStringLiteral("B"));
        QCOMPARE(readRtf(r.onDisk().nodes.at(2).richTextString()).plainText(), QStringLiteral("B edited"));

        // The name the dialog appends ".lrt" to is the one checked.
        r.dialogs.answers << r.env.paths.libraryFolder() + "/taken";
        r.c.mainToolbarClicked("新建");
        QCOMPARE(r.sink.messages.size(), 2);

        // Cancelled: nothing changes.
        r.c.mainToolbarClicked("新建");
        QCOMPARE(r.c.document().currentPath(), r.library());

        const QString fresh = r.env.paths.libraryFolder() + "/fresh";
        r.dialogs.answers << fresh;
        r.c.mainToolbarClicked("新建");
        QCOMPARE(test::fileBytes(fresh + ".lrt"), libraryTemplate());
        QCOMPARE(r.c.document().currentPath(), fresh + ".lrt");
        QCOMPARE(r.setting("reallrt"), fresh + ".lrt");
        QCOMPARE(r.c.selectedPosition(), 0);
        QCOMPARE(r.c.document().nodeCount(), 2);
    }

    void openLibrary()
    {
        Rig r;
        r.open("A(a1) B(b1)", "a1");
        const QString other = r.env.file("other.lrt");
        r.writeLibrary(lessonsWithTexts("X(x1,x2)"), other);
        r.c.mainToolbarClicked("打开"); // cancelled
        QCOMPARE(r.c.document().currentPath(), r.library());
        QCOMPARE(r.selected(), QStringLiteral("a1"));
        r.dialogs.answers << other;
        r.c.mainToolbarClicked("打开");
        QCOMPARE(r.dialogs.requests[1].kind, QStringLiteral("open"));
        QCOMPARE(r.setting("reallrt"), other);
        QCOMPARE(r.selected(), QStringLiteral("X"));
        QCOMPARE(r.texts.reader.text.left(1), QStringLiteral("X"));
    }

    void editModeMovesTheTextBetweenTheBoxes()
    {
        Rig r;
        r.open("A(a1) B(b1,b2)", "b1");
        QSignalSpy mode(&r.c, &RepeaterController::editModeChanged);
        const int undo = r.texts.undoRestarts;
        r.c.mainToolbarClicked("编辑");
        QVERIFY(r.c.editMode());
        QCOMPARE(mode.count(), 1);
        QCOMPARE(r.texts.editor.text, r.texts.reader.text);
        QCOMPARE(r.texts.undoRestarts, undo + 1);

        r.texts.type(Box::Editor, "B typed");
        r.c.mainToolbarClicked("编辑");
        QVERIFY(!r.c.editMode());
        QCOMPARE(r.texts.reader.text, QStringLiteral("B typed"));
        // The text reaches the lesson of the selection at the next commit, not another lesson.
        r.c.treeMousePressed();
        QCOMPARE(r.lessonText("B"), QStringLiteral("B typed"));
        QVERIFY(r.lessonText("A").startsWith("A"));
    }

    void saveTriggers()
    {
        Rig r;
        r.open("A(a1) B(b1)", "b1");
        const QByteArray before = test::fileBytes(r.library());
        // A press while a mark is selected commits but does not write.
        r.texts.type(Box::Reader, "B one");
        r.c.treeMousePressed();
        QCOMPARE(r.lessonText("B"), QStringLiteral("B one"));
        QCOMPARE(test::fileBytes(r.library()), before);
        // With a lesson selected the press writes the library.
        r.show("B");
        r.texts.type(Box::Reader, "B two");
        r.c.treeMousePressed();
        QCOMPARE(test::fileBytes(r.library()), encodeLibrary(r.c.document().content()));
        QCOMPARE(readRtf(r.onDisk().nodes.at(2).richTextString()).plainText(), QStringLiteral("B two"));
        // Unload writes in edit mode from the editor.
        r.c.mainToolbarClicked("编辑");
        r.texts.type(Box::Editor, "B three");
        QSignalSpy unloaded(&r.c, &RepeaterController::unloaded);
        r.c.unload();
        r.c.unload();
        QCOMPARE(unloaded.count(), 1);
        QCOMPARE(readRtf(r.onDisk().nodes.at(2).richTextString()).plainText(), QStringLiteral("B three"));
        QCOMPARE(test::fileBytes(r.library()), encodeLibrary(r.c.document().content()));
    }

    // Showing the marks of one lesson does not refill the reader; a commit without changes keeps
    // the stored bytes as they were read.
    void marksOfTheShownLessonKeepItsText()
    {
        Rig r;
        r.open("A(a1,a2,a3) B(b1)", "a1");
        const int fills = r.texts.reader.fills;
        r.c.treeMousePressed();
        r.show("a2");
        r.c.treeMousePressed();
        r.show("a3");
        QCOMPARE(r.texts.reader.fills, fills);
        QCOMPARE(r.texts.reader.selectionStart, int(r.texts.reader.text.indexOf("【a3】")));
        QCOMPARE(r.texts.reader.selectionLength, 4);
        QCOMPARE(r.c.document().content(), r.onDisk());
        r.show("b1");
        QCOMPARE(r.texts.reader.fills, fills + 1);
        QVERIFY(r.c.dictationEnabled());
    }

    void failedSaveIsReportedAndKept()
    {
        Rig r;
        r.open("A(a1) B(b1)", "B");
        r.c.mainToolbarClicked("编辑");
        r.texts.type(Box::Editor, "kept");
        // A folder now stands where the library file was: it cannot be written.
        QVERIFY(QFile::remove(r.library()));
        QVERIFY(QDir().mkdir(r.library()));
        r.c.treeMousePressed();
        QCOMPARE(r.sink.messages.size(), 1);
        QVERIFY(r.sink.messages[0].text.contains(r.library()));
        QCOMPARE(r.lessonText("B"), QStringLiteral("kept"));
    }

    void nodeOperationsEditTheTexts()
    {
        Rig r;
        r.open("A(000:000) B(000:000,000:010,000:020)");
        r.c.selectNode(5); // B's 000:010
        QCOMPARE(r.c.nodeToolbar(), (NodeToolbarState{false, true, false, false, false, true, true}));

        r.player.lengthMs = 60000;
        r.c.nodeToolbarClicked("右移");
        QCOMPARE(r.selected(), QStringLiteral("000:011"));
        QVERIFY(r.lessonText("B").contains("【000:011】 sentence 000:010"));
        QVERIFY(r.texts.reader.text.contains("【000:011】"));
        r.c.nodeToolbarClicked("左移");
        r.c.nodeToolbarClicked("左移");
        QCOMPARE(r.selected(), QStringLiteral("000:009"));
        // Not onto another mark's time.
        r.c.selectNode(6);
        for (int i = 0; i < 11; ++i)
            r.c.nodeToolbarClicked("左移");
        QCOMPARE(r.selected(), QStringLiteral("000:010"));

        // Deleting a lesson's last mark takes its mark text out and stays in the lesson.
        r.c.nodeToolbarClicked("删除节点");
        QCOMPARE(r.selected(), QStringLiteral("000:009"));
        QCOMPARE(r.c.document().nodeCount(), 5);
        QVERIFY(!r.lessonText("B").contains("【000:010】"));
        QVERIFY(!r.texts.reader.text.contains("【000:010】"));
        QVERIFY(r.lessonText("B").contains("【000:009】"));

        // The first mark of a lesson and node 1 cannot be deleted (their buttons are off).
        r.c.selectNode(4 - 1);
        QCOMPARE(r.selected(), QStringLiteral("B"));
        r.c.selectNode(2);
        r.c.nodeToolbarClicked("删除节点");
        r.c.selectNode(1);
        r.c.nodeToolbarClicked("删除节点");
        QCOMPARE(r.c.document().nodeCount(), 5);

        // A lesson with marks goes as a whole.
        r.c.selectNode(3);
        r.c.nodeToolbarClicked("删除节点");
        QCOMPARE(test::shapeOf(r.c.document().content()), QStringLiteral("A(000:000)"));
        QCOMPARE(r.selected(), QStringLiteral("000:000"));
    }

    void addLessonAndChangeMediaFile()
    {
        Rig r;
        r.open("A(000:000)", "A");
        r.c.nodeToolbarClicked("插入节点"); // cancelled
        QCOMPARE(r.c.document().nodeCount(), 2);
        QCOMPARE(r.dialogs.requests[0].title, QStringLiteral("请选择一个声音文件："));
        QCOMPARE(r.dialogs.requests[0].folder, r.env.paths.mediaFolder());
        r.dialogs.requests.clear();

        r.touchMedia("new lesson.mp3");
        const QString added = r.env.paths.mediaFolder() + "/new lesson.mp3";
        r.dialogs.answers << added;
        r.decoder.calls.clear();
        r.c.nodeToolbarClicked("插入节点");
        QCOMPARE(test::shapeOf(r.c.document().content()), "A(000:000) " + added + "(000:000)");
        QCOMPARE(r.selected(), added);
        QCOMPARE(r.lessonText(added), QStringLiteral("【000:000】\r\n\r\n<备注>\r\n"));
        QCOMPARE(r.texts.reader.text, r.lessonText(added));
        QVERIFY(r.lessonText("A").startsWith("A")); // the lesson shown before kept its own text
        // The new lesson's clip plays and its waveform is prepared once.
        QVERIFY(r.player.calls.contains("set_source " + added));
        QCOMPARE(r.player.calls.last(), QStringLiteral("play"));
        QCOMPARE(r.decoder.calls.filter("open ").size(), 1);
        QVERIFY(r.decoder.calls.contains("open " + added + " " + r.env.paths.repeaterScratchWav()));

        // Another media file: loaded as a new lesson is, parked at its start with its waveform
        // and markers; nothing is saved.
        const QByteArray saved = test::fileBytes(r.library());
        r.touchMedia("other.wav");
        const QString other = r.env.paths.mediaFolder() + "/other.wav";
        r.dialogs.answers << other;
        r.player.calls.clear();
        r.decoder.calls.clear();
        r.player.lengthMs = 10000;
        r.c.setStripWidth(15150);
        r.c.nodeToolbarClicked("声音文件");
        QCOMPARE(r.selected(), other);
        // The player reports the clip open within set_source: the repeat range (none) comes before
        // the seek.
        QCOMPARE(r.player.calls.mid(0, 6),
                 (QStringList{"clear_loop", "set_source " + other, "clear_loop", "set_position 0", "play", "pause"}));
        QCOMPARE(r.decoder.calls.filter("open ").size(), 1);
        QVERIFY(r.decoder.calls.contains("open " + other + " " + r.env.paths.repeaterScratchWav()));
        QVERIFY(r.c.decoding());
        QCOMPARE(r.c.markers().size(), 1);
        QCOMPARE(r.c.mediaLine(), "▲媒体文件：" + other);
        QCOMPARE(test::fileBytes(r.library()), saved);
    }

    void moveKeepsTextsWithTheirLessons()
    {
        Rig r;
        r.open("A(a1) B(b1,b2) C", "B");
        r.texts.type(Box::Reader, "B moved");
        r.c.nodeToolbarClicked("上移");
        QCOMPARE(test::shapeOf(r.c.document().content()), QStringLiteral("B(b1,b2) A(a1) C"));
        QCOMPARE(r.selected(), QStringLiteral("B"));
        QCOMPARE(r.lessonText("B"), QStringLiteral("B moved"));
        r.c.nodeToolbarClicked("下移");
        r.c.nodeToolbarClicked("下移");
        QCOMPARE(test::shapeOf(r.c.document().content()), QStringLiteral("A(a1) C B(b1,b2)"));
        // Showing the lesson again gives its text back the marks the typing removed.
        QCOMPARE(r.texts.reader.text, QStringLiteral("【b1】【b2】B moved"));
    }

    void addingALessonAtTheNodeLimitIsRefused()
    {
        Rig r;
        LibraryContent c = test::libraryOfShape("A(a1)");
        while (c.nodeCount() < MaxLibraryNodes)
            test::appendShapeRecord(c, QStringLiteral("L%1").arg(c.nodeCount()), 0);
        r.writeLibrary(c);
        r.c.load();
        r.c.selectNode(2);
        r.touchMedia("new.mp3");
        r.dialogs.answers = QStringList{r.media("new.mp3")};
        r.c.addLesson();
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.sink.messages[0].text, QStringLiteral("听写库已有 32767 个节点，不能再添加节点。"));
        QCOMPARE(r.c.document().nodeCount(), MaxLibraryNodes);
    }

    void collapsingTheLessonOfTheSelectionSelectsIt()
    {
        Rig r;
        r.open("A(a1) B(b1,b2)", "b2");
        r.c.treeNodeCollapsed(r.positionOf("A"));
        QCOMPARE(r.selected(), QStringLiteral("b2"));
        QCOMPARE(r.c.document().content().nodes.at(0).expanded, qint16(0));
        r.c.treeNodeCollapsed(r.positionOf("B"));
        QCOMPARE(r.selected(), QStringLiteral("B"));
        r.c.treeNodeExpanded(r.positionOf("B"));
        QCOMPARE(r.c.document().content().nodes.at(2).expanded, qint16(1));
    }

    void mainToolbarButtons()
    {
        Rig r;
        r.open("A(a1) B(b1)", "b1");
        // Without settings the manual: the repeater's page, about the program, installing.
        r.c.mainToolbarClicked("帮助");
        r.c.mainToolbarClicked("主页");
        r.c.mainToolbarClicked("下载");
        QCOMPARE(r.launcher.calls, (QStringList{"manual repeater.md", "manual about.md", "manual install.md"}));
        // A help file the user stored keeps working while it exists.
        QFile help(r.env.paths.dataFolder() + "/Lirra宝典.chm");
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        r.settings.save("mirlet", "Startup", "helpfile", help.fileName());
        r.c.mainToolbarClicked("帮助");
        QCOMPARE(r.launcher.calls.last(), "open " + QUrl::fromLocalFile(help.fileName()).toString());
        r.settings.save("mirlet", "Startup", "homepage", "https://example.com/home");
        r.c.mainToolbarClicked("主页");
        QCOMPARE(r.launcher.calls.last(), QStringLiteral("open https://example.com/home"));
        const int opened = int(r.launcher.calls.size());
        for (const char *bad : {"javascript:alert(1)", "/usr/bin/sh", "http://"}) {
            r.settings.save("mirlet", "Startup", "downloadpage", bad);
            r.c.mainToolbarClicked("下载");
            QCOMPARE(r.launcher.calls.last(), QStringLiteral("manual install.md"));
        }

        r.launcher.calls.clear();
        r.launcher.installedPrograms = {"pavucontrol"};
        r.c.mainMenuClicked("系统音量");
        r.c.mainMenuClicked("选择录音源");
        r.c.mainMenuClicked("外接程序");
        QCOMPARE(r.launcher.calls, (QStringList{"start pavucontrol --tab=3", "start pavucontrol --tab=4"}));
        QVERIFY(r.sink.messages.isEmpty());
        // Nothing installed that shows the sound settings: said, naming the package.
        r.launcher.installedPrograms = {"none"};
        r.c.mainMenuClicked("系统音量");
        QCOMPARE(r.sink.messages.size(), 1);
        QVERIFY(r.sink.messages.first().text.contains("pavucontrol"));
        r.sink.messages.clear();

        r.texts.type(Box::Reader, "B\r\n【b1】 the sentence here");
        const qsizetype shown = r.sink.messages.size();
        r.c.mainToolbarClicked("句库");
        QVERIFY(QFile::exists(r.env.paths.exportCoursePath()));
        // One message names the course written and its sentences.
        QCOMPARE(r.sink.messages.size(), shown + 1);
        QVERIFY2(r.sink.messages.last().text.startsWith(QStringLiteral("句库已导出为课程“media”，共 "))
                     && r.sink.messages.last().text.endsWith(QStringLiteral(" 个句子。")),
                 qPrintable(r.sink.messages.last().text));
        QCOMPARE(r.lessonText("B"), QStringLiteral("B\r\n【b1】 the sentence here"));

        QSignalSpy pane(&r.c, &RepeaterController::treePaneChanged);
        r.c.mainToolbarClicked("目录");
        QVERIFY(!r.c.treePaneShown());
        r.c.mainToolbarClicked("目录");
        r.c.treePaneCloseClicked();
        QCOMPARE(pane.count(), 3);
        QVERIFY(!r.c.treePaneShown());

        QSignalSpy selection(&r.c, &RepeaterController::selectionChanged);
        r.c.mainToolbarClicked("起点");
        QCOMPARE(selection.count(), 1);
        QCOMPARE(r.selected(), QStringLiteral("b1"));
        // 播放 pauses and plays the clip; its pressed state follows the player, not the click.
        const bool playing = r.c.playButtonDown();
        r.c.mainToolbarClicked("播放");
        QCOMPARE(r.c.playButtonDown(), !playing);
        QCOMPARE(ClipPlayer::countsAsPlaying(r.player.clip_get_state()), !playing);
        r.c.mainToolbarClicked("播放");
        QCOMPARE(r.c.playButtonDown(), playing);
        QCOMPARE(selection.count(), 1);
    }

    // A settings folder that cannot be written: the library still opens, nothing is reported.
    void unwritableSettings()
    {
        Rig r;
        QFile blocker(r.env.file("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const SettingsStore settings(r.env.file("blocker/config"));
        RepeaterController c(r.env.paths, settings, r.sink, r.dialogs, r.texts, r.launcher, r.player, &r.decoder, r.timers,
                             r.clock);
        r.writeLibrary(lessonsWithTexts("A(a1) B(b1)"));
        c.load();
        QCOMPARE(c.selectedPosition(), 0);
        c.selectNode(4);
        QCOMPARE(c.selectedPosition(), 3);
        QVERIFY(r.sink.messages.isEmpty());
    }

    // ---- time marks ----

    // Opening a lesson gives the reader a mark for every mark node: an old six-character mark is
    // completed in place, the lost ones go to the top in tree order, blue 9-point; the lesson
    // takes the text at the next commit.
    void openingALessonBringsBackItsMarks()
    {
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456,001:230,012:345) B(000:000)");
        setLessonText(content, "A", "one\r\n【001:23】 two 【012:345】 three");
        setLessonText(content, "B", "【000:000】 b");
        r.writeLibrary(content);
        r.c.load();
        const QString expected = QStringLiteral("【000:000】【000:456】one\r\n【001:230】 two 【012:345】 three");
        QCOMPARE(r.texts.reader.text, expected);
        QCOMPARE(r.texts.reader.markFormats, (QList<QPair<int, int>>{{0, 18}}));
        QCOMPARE(r.lessonText("A"), QStringLiteral("one\r\n【001:23】 two 【012:345】 three"));
        r.c.commitLessonText();
        QCOMPARE(r.lessonText("A"), expected);

        // A lesson whose text has all its marks is left as it is; so is a text without marks
        // when its lesson has none.
        r.show("B");
        r.show("A");
        QCOMPARE(r.texts.reader.text, expected);
        QCOMPARE(r.texts.reader.markFormats.size(), 1);
    }

    // The mark is found by its bracket and caption, never by the same time written as text.
    void selectingAMarkHighlightsItsMark()
    {
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456)");
        setLessonText(content, "A", "【000:000】 at 000:456 go\r\n【000:456】 two");
        r.writeLibrary(content);
        r.c.load();
        r.show("000:456");
        QCOMPARE(r.texts.reader.selectionStart, 25);
        QCOMPARE(r.texts.reader.selectionLength, 9);
        QCOMPARE(r.texts.reader.text.mid(25, 9), QStringLiteral("【000:456】"));
    }

    void hoverMark_data()
    {
        QTest::addColumn<QString>("over"); // the text under the pointer ("" for none)
        QTest::addColumn<int>("offset");   // from the start of `over`
        QTest::addColumn<int>("pointer");  // RepeaterController::MarkPointer
        QTest::addColumn<bool>("blue");    // the mark was coloured blue
        using P = RepeaterController::MarkPointer;
        QTest::newRow("selected mark") << "【000:000】" << 4 << int(P::OverMark) << false;
        QTest::newRow("other mark, on 【") << "【000:456】" << 0 << int(P::OverMark) << true;
        QTest::newRow("other mark, on 】") << "【000:456】" << 8 << int(P::OverMark) << true;
        QTest::newRow("mark of no node") << "【000:999】" << 3 << int(P::OverMark) << true;
        QTest::newRow("no 00 inside") << "【012:345】" << 3 << int(P::Unchanged) << false;
        QTest::newRow("three inside") << "【abc】" << 2 << int(P::Default) << false;
        QTest::newRow("eight inside") << "【000:0000】" << 2 << int(P::Default) << false;
        QTest::newRow("old six inside") << "【001:23】" << 2 << int(P::Default) << false;
        QTest::newRow("plain text") << "plain" << 1 << int(P::Default) << false;
        QTest::newRow("no character") << "" << -1 << int(P::Unchanged) << false;
    }
    void hoverMark()
    {
        QFETCH(QString, over);
        QFETCH(int, offset);
        QFETCH(int, pointer);
        QFETCH(bool, blue);
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456,012:345)");
        const QString text = "【000:000】 one 【000:456】 plain 【012:345】 x 【abc】 【000:0000】 【001:23】 【000:999】";
        setLessonText(content, "A", text);
        r.writeLibrary(content);
        r.c.load();
        r.show("000:000");
        r.texts.select(Box::Reader, 0, 0);
        r.texts.focused.reset();
        const int at = over.isEmpty() ? -1 : int(text.indexOf(over));
        QCOMPARE(int(r.c.hoverMark(at < 0 ? -1 : at + offset)), pointer);
        const bool over_mark = pointer == int(RepeaterController::MarkPointer::OverMark);
        QCOMPARE(r.texts.reader.selectionStart, over_mark ? at : 0);
        QCOMPARE(r.texts.reader.selectionLength, over_mark ? 9 : 0);
        QCOMPARE(r.texts.focused.has_value(), over_mark);
        QCOMPARE(r.texts.reader.blueColourings.size(), blue ? 1 : 0);
        QCOMPARE(r.c.selectedPosition(), 1); // hovering never selects a node
    }

    // In edit mode a hover step only resets the pointer; the first step after a key in the
    // editor does nothing at all.
    void hoverAfterAnEditorKeyAndInEditMode()
    {
        Rig r;
        r.open("A(000:000)");
        using P = RepeaterController::MarkPointer;
        const int mark = int(r.texts.reader.text.indexOf("【")) + 2;
        r.c.editorKeyPressed();
        QCOMPARE(r.c.hoverMark(mark), P::Unchanged);
        QCOMPARE(r.texts.reader.selectionLength, 0);
        QCOMPARE(r.c.hoverMark(mark), P::OverMark);
        r.c.mainToolbarClicked("编辑");
        r.c.editorKeyPressed();
        r.c.editorKeyPressed();
        QCOMPARE(r.c.hoverMark(mark), P::Unchanged);
        QCOMPARE(r.c.hoverMark(mark), P::Default);
    }

    void clickMark_data()
    {
        QTest::addColumn<QString>("near"); // the mark the caret is placed near
        QTest::addColumn<int>("offset");   // caret position from the mark's "【"
        QTest::addColumn<QString>("selected");
        QTest::newRow("two before") << "【000:456】" << -2 << "000:000";
        QTest::newRow("one before") << "【000:456】" << -1 << "000:456";
        QTest::newRow("directly before 【") << "【000:456】" << 0 << "000:456";
        QTest::newRow("inside") << "【000:456】" << 4 << "000:456";
        QTest::newRow("before the last digit") << "【000:456】" << 7 << "000:456";
        QTest::newRow("directly before 】") << "【000:456】" << 8 << "000:000";
        QTest::newRow("after 】") << "【000:456】" << 9 << "000:000";
        QTest::newRow("no 00 inside still clicks") << "【012:345】" << 3 << "012:345";
        QTest::newRow("mark of no node") << "【000:999】" << 3 << "000:000";
        QTest::newRow("mark of another lesson") << "【001:000】" << 3 << "000:000";
        QTest::newRow("old six inside") << "【001:23】" << 3 << "000:000";
    }
    void clickMark()
    {
        QFETCH(QString, near);
        QFETCH(int, offset);
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456,012:345) B(000:000,001:000)");
        const QString text = "【000:000】 one 【000:456】 two 【012:345】 【000:999】 【001:000】 【001:23】 end";
        setLessonText(content, "A", text);
        r.writeLibrary(content);
        r.c.load();
        r.show("000:000");
        r.texts.select(Box::Reader, int(text.indexOf(near)) + offset, 0);
        r.c.clickMark();
        QTEST(r.selected(), "selected");
        QCOMPARE(r.c.document().tree().lessonOf(r.c.selectedPosition()), 0);
    }

    // Before the jump the reader's text becomes the lesson's; in edit mode clicks do nothing.
    void clickMarkCommitsTheReader()
    {
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456)");
        setLessonText(content, "A", "【000:000】 one 【000:456】 two");
        r.writeLibrary(content);
        r.c.load();
        r.texts.type(Box::Reader, "【000:000】 one 【000:456】 two, coloured");
        r.texts.select(Box::Reader, 15, 0);
        r.c.clickMark();
        QCOMPARE(r.selected(), QStringLiteral("000:456"));
        QCOMPARE(r.lessonText("A"), QStringLiteral("【000:000】 one 【000:456】 two, coloured"));

        r.c.mainToolbarClicked("编辑");
        r.texts.select(Box::Reader, 1, 0);
        r.c.clickMark();
        QCOMPARE(r.selected(), QStringLiteral("000:456"));
    }

    // A new mark goes where its sentence begins: after the text of the mark before it, split at
    // the caret when the caret is inside that text. The lesson's record takes it, no other lesson.
    void insertMarkText_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<int>("target"); // RepeaterController::MarkTarget
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("intoEditor"); // the mark was written (and formatted) there
        QTest::addColumn<bool>("intoReader");
        using T = RepeaterController::MarkTarget;
        const QString end = "【000:000】 one\r\n【000:456】 two【001:235】\r\n<备注>\r\nnote";
        QTest::newRow("shown box, reading") << false << int(T::ShownBox) << "001:235" << -1 << end << false << true;
        QTest::newRow("shown box, editing") << true << int(T::ShownBox) << "001:235" << -1 << end << true << false;
        QTest::newRow("both boxes, reading") << false << int(T::BothBoxes) << "001:235" << -1 << end << true << true;
        QTest::newRow("both boxes, editing") << true << int(T::BothBoxes) << "001:235" << -1 << end << true << true;
        QTest::newRow("between two marks") << false << int(T::ShownBox) << "000:200" << -1
                                           << "【000:000】 one【000:200】\r\n【000:456】 two\r\n<备注>\r\nnote" << false << true;
        QTest::newRow("at the caret inside the sentence") << false << int(T::ShownBox) << "000:200" << 11
                                                           << "【000:000】 o【000:200】ne\r\n【000:456】 two\r\n<备注>\r\nnote" << false << true;
        QTest::newRow("the caret in another sentence") << false << int(T::ShownBox) << "000:200" << 25
                                                        << "【000:000】 one【000:200】\r\n【000:456】 two\r\n<备注>\r\nnote" << false << true;
    }
    void insertMarkText()
    {
        QFETCH(bool, editMode);
        QFETCH(int, target);
        QFETCH(QString, caption);
        QFETCH(int, caret);
        QFETCH(QString, after);
        QFETCH(bool, intoEditor);
        QFETCH(bool, intoReader);
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456) B");
        setLessonText(content, "A", "【000:000】 one\r\n【000:456】 two\r\n<备注>\r\nnote");
        setLessonText(content, "B", "B text");
        r.writeLibrary(content);
        r.c.load();
        r.show("B");
        r.show("000:456");
        if (editMode)
            r.c.mainToolbarClicked("编辑");
        r.c.insertMarkText(caption, RepeaterController::MarkTarget(target), caret);
        QCOMPARE(r.lessonText("A"), after);
        QCOMPARE(r.texts.state(editMode ? Box::Editor : Box::Reader).text, after);
        const auto written = qMakePair(int(after.indexOf("【" + caption)), 9);
        QCOMPARE(r.texts.editor.markFormats.contains(written), intoEditor);
        QCOMPARE(r.texts.reader.markFormats.contains(written), intoReader);
        QCOMPARE(r.lessonText("B"), QStringLiteral("B text"));
    }

    // A moved mark gets its new time in the stored text and on screen; a mark the text lacks
    // leaves the stored text alone.
    void retimeMarkText()
    {
        Rig r;
        LibraryContent content = test::libraryOfShape("A(000:000,000:456)");
        setLessonText(content, "A", "【000:000】 one 【000:456】 two");
        r.writeLibrary(content);
        r.c.load();
        r.show("000:456");
        r.c.retimeMarkText(0, "000:456", "000:500");
        QCOMPARE(r.lessonText("A"), QStringLiteral("【000:000】 one 【000:500】 two"));
        QCOMPARE(r.texts.reader.text, QStringLiteral("【000:000】 one 【000:500】 two"));
        const QByteArray stored = r.c.document().content().nodes.at(0).richText;
        r.c.retimeMarkText(0, "000:777", "000:800");
        QCOMPARE(r.c.document().content().nodes.at(0).richText, stored);
        r.c.retimeMarkText(99, "000:500", "000:600");
        QCOMPARE(r.lessonText("A"), QStringLiteral("【000:000】 one 【000:500】 two"));
    }
};

QTEST_GUILESS_MAIN(RepeaterControllerTest)
#include "repeater_controller_test.moc"

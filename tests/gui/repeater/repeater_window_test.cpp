/*
 * Exercises the repeater main window whole, built over a temporary library and fakes for the
 * player, mixer, launcher, file dialogs, message sink and, when asked, the MP3 decoder. WindowRig
 * writes the library of the given shape with an RTF body on each sibling node and an empty media
 * file per lesson. It may overwrite the file with raw bytes, then builds and shows the window.
 * Tests reach widgets and actions by object name, drive them with clicks, keys and signals emitted
 * from the fakes, and check the controller, the fakes' recorded calls, the settings and the
 * library file on disk.
 */
#include "gui/repeater/repeater_window.h"

#include "core/common/atomic_file.h"
#include "core/repeater/library_codec.h"
#include "core/repeater/library_tree_model.h"
#include "core/richtext/rtf_reader.h"
#include "gui/repeater/lesson_text_mouse.h"
#include "gui/repeater/video_window.h"
#include "gui/widgets/rich_text_box.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_mixer.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/file_bytes.h"
#include "support/library_shape.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QFile>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace lirra;

namespace {

// What a rig starts with besides its library of `shape`.
struct RigOptions {
    bool decoder = false;   // a decoder that decodes until the test finishes it
    QByteArray libraryBytes; // not empty: the library file holds these bytes instead
};

struct WindowRig {
    test::TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    test::RecordingMessageSink sink;
    test::FakeFileDialogs dialogs;
    test::FakeLauncher launcher;
    test::FakeMixer *mixer = nullptr;
    test::FakeClipPlayer *player = nullptr;
    test::FakeMp3Decoder *decoder = nullptr;
    std::unique_ptr<RepeaterWindow> window;

    // Default library: A with marks 000:000 and 000:010, B with 000:000, 000:020 and 000:030, C
    // with none. As the asserts read them, positions run A 0, its marks 1 and 2, B 3, its marks 4
    // to 6, C 7.
    explicit WindowRig(const QString &shape = QStringLiteral("A(000:000,000:010) B(000:000,000:020,000:030) C"),
                       const RigOptions &options = {})
    {
        env.paths.ensureFolders();
        LibraryContent content = test::libraryOfShape(shape);
        for (NodeRecord &node : content.nodes) {
            // Sibling nodes get an RTF body made of their caption and a second line;
            // readerMouseOverMarks shows how lesson A's reads in the reader.
            if (node.relation == NodeRecord::RelationSibling)
                node.setRichTextString(QStringLiteral("{\\rtf1\\ansi\\ansicpg936 %1\\par \\'a1\\'be000:010\\'a1\\'bf one}").arg(node.captionText()));
        }
        // The library is written before the media files, and libraryBytes overwrites it only
        // afterwards, so a broken library still has media files beside it.
        writeFileAtomically(env.paths.defaultLibraryPath(), encodeLibrary(content));
        // The lessons' media files exist (empty), so showing a lesson asks for no file.
        const LibraryTree lessons(content);
        for (qsizetype lesson : lessons.childrenOf(-1)) {
            QFile media(env.paths.mediaFolder() + QLatin1Char('/') + content.nodes.at(lesson).captionText());
            media.open(QIODevice::WriteOnly);
        }
        if (!options.libraryBytes.isEmpty())
            writeFileAtomically(env.paths.defaultLibraryPath(), options.libraryBytes);
        RepeaterWindow::Ports ports;
        // Without the option no decoder is passed and no decoding starts;
        // autoCutNeedsTheLessonsSound relies on that.
        if (options.decoder) {
            auto fakeDecoder = std::make_unique<test::FakeMp3Decoder>();
            decoder = fakeDecoder.get();
            ports.decoder = std::move(fakeDecoder);
        }
        auto fakePlayer = std::make_unique<test::FakeClipPlayer>();
        player = fakePlayer.get();
        ports.clipPlayer = std::move(fakePlayer);
        auto fakeMixer = std::make_unique<test::FakeMixer>();
        mixer = fakeMixer.get();
        ports.mixer = std::move(fakeMixer);
        ports.messages = &sink;
        ports.dialogs = &dialogs;
        ports.launcher = &launcher;
        // The window owns the player, mixer and decoder after the move; the raw pointers stay
        // valid while window lives, and window, declared last, is destroyed first.
        window = std::make_unique<RepeaterWindow>(env.paths, settings, std::move(ports));
        window->resize(1600, 1000);
        window->show();
    }
    template <typename T>
    T *child(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        // A missing name is logged, so a failing test names it before the null pointer is used.
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }
    QAction *action(const QString &key) const { return child<QAction>(key); }
    QTreeView *tree() const { return child<QTreeView>("TreeView2"); }
    RepeaterController &c() const { return window->controller(); }
    QModelIndex indexOf(qsizetype position) const
    {
        // Casts the tree's model to LibraryTreeModel, whose indexOf maps a library position to a
        // model index.
        return static_cast<LibraryTreeModel *>(tree()->model())->indexOf(position);
    }
    QRect itemRect(qsizetype position) const { return tree()->visualRect(indexOf(position)); }
    // A point of the viewport over the character at the plain-text position.
    static QPoint pointOver(const gui::RichTextBox *box, int textPosition)
    {
        QTextCursor c(box->document());
        c.setPosition(box->toDocumentPosition(textPosition));
        // Three pixels right of the caret's centre lands on the character after the caret, the one
        // at textPosition.
        return box->cursorRect(c).center() + QPoint(3, 0);
    }
};

} // namespace

class RepeaterWindowTest : public QObject {
    Q_OBJECT
private slots:
    // One row per action of Toolbar4: object name, caption, visible, enabled, checkable, tooltip.
    // The hot-key actions carry F8 to F12 in their tooltips, 上句 and 下句 are captioned 后退 and 前进,
    // and each hidden action is also disabled.
    void mainToolbar_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("新建") << "新建" << "新建" << true << true << false << "新建";
        QTest::newRow("打开") << "打开" << "打开" << true << true << false << "打开";
        QTest::newRow("目录") << "目录" << "目录" << true << true << true << "目录";
        QTest::newRow("编辑") << "编辑" << "编辑" << true << true << true << "编辑";
        QTest::newRow("听写") << "听写" << "听写" << true << false << true << "听写";
        QTest::newRow("播放") << "播放" << "播放" << true << true << true << "热键：F8";
        QTest::newRow("上句") << "上句" << "后退" << true << true << false << "热键：F9";
        QTest::newRow("下句") << "下句" << "前进" << true << true << false << "热键：F10";
        QTest::newRow("起点") << "起点" << "起点" << true << true << false << "热键：F11";
        QTest::newRow("上节") << "上节" << "上节" << false << false << false << "上节";
        QTest::newRow("下节") << "下节" << "下节" << false << false << false << "下节";
        QTest::newRow("设置断点") << "设置断点" << "设断点" << true << true << false << "热键：F12";
        QTest::newRow("对齐静音") << "对齐静音" << "对齐静音" << true << true << true << "断点对齐到停顿后的句首";
        QTest::newRow("自动断句") << "自动断句" << "自动断句" << true << true << false << "按停顿把本课切成句子";
        QTest::newRow("字幕") << "字幕" << "字幕" << true << true << false << "导入、导出 LRC/SRT 字幕";
        QTest::newRow("录音机") << "录音机" << "录音机" << true << true << false << "录音机";
        QTest::newRow("指译") << "指译" << "指译" << true << true << true << "即指即译";
        QTest::newRow("帮助") << "帮助" << "帮助" << true << true << false << "帮助";
        QTest::newRow("主页") << "主页" << "主页" << true << true << false << "主页";
        QTest::newRow("下载") << "下载" << "下载" << false << false << false << "下载"; // hidden: not clickable
        QTest::newRow("句库") << "句库" << "句库" << true << true << false << "句库";
        QTest::newRow("学习") << "学习" << "学习" << false << false << false << "学习";
    }
    void mainToolbar()
    {
        QFETCH(QString, key);
        WindowRig r;
        QAction *a = r.action(key);
        QVERIFY(a);
        QTEST(a->text(), "caption");
        QTEST(a->isVisible(), "visible");
        QTEST(a->isEnabled(), "enabled");
        QTEST(a->isCheckable(), "checkable");
        QTEST(a->toolTip(), "toolTip");
        // Each listed action is parented to Toolbar4 itself.
        QCOMPARE(a->parent(), r.child<QToolBar>("Toolbar4"));
    }

    void windowAndControls()
    {
        WindowRig r;
        // A fixed object name, a title prefix and a bold 9-point 宋体 font on the window.
        QCOMPARE(r.window->objectName(), QStringLiteral("bofang"));
        QVERIFY(r.window->windowTitle().startsWith(QStringLiteral("Lirra复读机 V3.0　　")));
        QCOMPARE(r.window->font().family(), QStringLiteral("宋体"));
        QVERIFY(r.window->font().bold());
        QCOMPARE(r.window->font().pointSize(), 9);
        for (const char *name : {"Toolbar2", "Toolbar3", "tbToolBar"})
            QVERIFY(r.child<QToolBar>(name));
        for (const char *name : {"Frame1", "Frame2", "picSplit", "Picture4", "Picture5", "Picture6", "Picture8", "Picture9",
                                 "RichTextBox1", "RichTextBox2", "Label3", "Label4", "Check1", "Slider1(0)", "Slider1(1)"})
            QVERIFY2(r.child<QWidget>(name), name);
        QVERIFY(r.action("目录")->isChecked());
        // At start the tree is shown (目录 checked) while Picture6 and Check1 are hidden.
        QVERIFY(!r.child<QWidget>("Picture6")->isVisible());
        QVERIFY(!r.child<QWidget>("Check1")->isVisible());
        QCOMPARE(r.child<QWidget>("Picture5")->toolTip(), QStringLiteral("右键设置断点（或Shift+左键）"));

        // Every control a person can reach has a name.
        for (QWidget *w : r.window->findChildren<QWidget *>()) {
            if (!w->isVisible() || qobject_cast<QMenu *>(w))
                continue;
            QString name = w->accessibleName();
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                name += button->text();
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSlider *>(w)
                                 || qobject_cast<QComboBox *>(w)
                                 || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w)
                                 || qobject_cast<QToolBar *>(w);
            if (control && !w->objectName().startsWith("qt_"))
                QVERIFY2(!name.isEmpty(), qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
        }
    }

    // At the initial size nothing is cut off and the tree pane's two toolbars do not overlap.
    void initialLayoutFits()
    {
        WindowRig r;
        auto *toolbar4 = r.child<QToolBar>("Toolbar4");
        // Toolbar4 is at least as wide as its hint and ends left of the speaker slider.
        QVERIFY(toolbar4->sizeHint().width() <= toolbar4->width());
        QVERIFY(toolbar4->geometry().right() < r.child<QWidget>("Slider1(0)")->geometry().left());
        const QRect node = r.child<QToolBar>("Toolbar2")->geometry();
        const QRect close = r.child<QToolBar>("Toolbar3")->geometry();
        // Toolbar2 and Toolbar3 share the tree pane: the first ends before the second starts, and
        // the second ends within Frame1.
        QVERIFY2(node.right() < close.left(), qPrintable(QStringLiteral("%1 %2").arg(node.right()).arg(close.left())));
        QVERIFY(close.right() <= r.child<QWidget>("Frame1")->width());
        const QWidget *frame2 = r.child<QWidget>("Frame2");
        QVERIFY(frame2->geometry().right() < r.window->centralWidget()->width());
        QVERIFY(frame2->geometry().bottom() < r.window->centralWidget()->height());
        // Left to right: Frame1, picSplit, Frame2, all within the central widget.
        QVERIFY(r.child<QWidget>("Frame1")->geometry().right() < r.child<QWidget>("picSplit")->geometry().left() + 1);
        QVERIFY(r.child<QWidget>("picSplit")->geometry().right() < frame2->geometry().left());
    }

    void toolbarDispatch()
    {
        WindowRig r;
        auto *frame2 = r.child<QWidget>("Frame2");
        auto *split = r.child<QWidget>("picSplit");
        // Hiding the tree unchecks 目录, hides picSplit and moves Frame2 to x 4; showing it again
        // puts Frame2 at 194. 关闭目录 hides it the same way.
        r.action("目录")->trigger();
        QVERIFY(!r.action("目录")->isChecked());
        QCOMPARE(frame2->x(), 4);
        QVERIFY(!split->isVisible());
        r.action("目录")->trigger();
        QCOMPARE(frame2->x(), 194);
        QVERIFY(split->isVisible());
        r.child<QAction>("关闭目录")->trigger();
        QVERIFY(!r.action("目录")->isChecked());
        QVERIFY(!split->isVisible());

        auto *editor = r.child<QWidget>("RichTextBox1");
        auto *reader = r.child<QWidget>("RichTextBox2");
        QVERIFY(reader->isVisible() && !editor->isVisible());
        // 编辑 swaps the reader for the editor, shows the format toolbar tbToolBar and puts the
        // controller in edit mode; a second trigger swaps back.
        r.action("编辑")->trigger();
        QVERIFY(editor->isVisible() && !reader->isVisible());
        QVERIFY(r.child<QWidget>("tbToolBar")->isVisible());
        QVERIFY(r.c().editMode());
        r.action("编辑")->trigger();
        QVERIFY(!editor->isVisible() && reader->isVisible());

        auto *menu = r.child<QMenu>("录音机菜单");
        QVERIFY(menu);
        QCOMPARE(r.action("选择录音源")->text(), QStringLiteral("选录音源"));
        QVERIFY(!r.action("外接程序")->isVisible());
        // 系统音量 goes through the launcher, whose fake records the command instead of running it.
        r.action("系统音量")->trigger();
        QCOMPARE(r.launcher.calls, (QStringList{"start pavucontrol --tab=3"}));
        auto *recorder = qobject_cast<QToolButton *>(r.child<QToolBar>("Toolbar4")->widgetForAction(r.action("录音机")));
        // The button opens the recorder; its arrow shows the menu.
        QCOMPARE(recorder->popupMode(), QToolButton::MenuButtonPopup);

        // F11 shows the selected node again, wherever the focus is.
        r.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
        r.child<QWidget>("RichTextBox2")->setFocus();
        // F11 in the reader gives exactly one selectionChanged.
        QSignalSpy selection(&r.c(), &RepeaterController::selectionChanged);
        QTest::keyClick(r.child<QWidget>("RichTextBox2"), Qt::Key_F11);
        QCOMPARE(selection.count(), 1);
    }

    void editorMenus()
    {
        WindowRig r;
        // The editor's size menu has 11 items ending with 72, and its fourth (index 3) sets the
        // whole text to 14 points; the font menu lists no name starting with @.
        auto *sizes = r.child<QMenu>("字号菜单");
        QCOMPARE(sizes->actions().size(), 11);
        QCOMPARE(sizes->actions().last()->text(), QStringLiteral("字号：72"));
        auto *chinese = r.child<QMenu>("字体菜单");
        for (QAction *a : chinese->actions())
            QVERIFY2(!a->text().trimmed().startsWith('@'), qPrintable(a->text()));
        QVERIFY(r.child<QMenu>("英文字体菜单"));
        // Format actions are enabled before edit mode is on.
        QVERIFY(r.action("粗体")->isEnabled());
        QVERIFY(r.action("字号")->isEnabled());
        r.action("编辑")->trigger();
        auto *editor = r.child<gui::RichTextBox>("RichTextBox1");
        editor->selectAll();
        sizes->actions().at(3)->trigger();
        QCOMPARE(editor->selectionFontSize(), std::optional<double>(14));
    }

    void thePaletteClosesWithEditMode()
    {
        WindowRig r;
        r.action("编辑")->trigger();
        // Checking 字体颜色 opens the palette named colorPalette.
        r.action("字体颜色")->setChecked(true);
        auto *palette = r.child<QWidget>("colorPalette");
        QVERIFY(palette->isVisible());
        r.action("编辑")->trigger(); // off: the reader is shown
        QVERIFY(!palette->isVisible());
        QVERIFY(!r.action("字体颜色")->isChecked());
        r.action("编辑")->trigger(); // on again: the palette stays closed until asked for
        QVERIFY(!palette->isVisible());
    }

    void volumeSliders()
    {
        WindowRig r;
        // Speaker slider: 0 to 32767 in steps of 1000.
        auto *speaker = r.child<QSlider>("Slider1(0)");
        QCOMPARE(speaker->minimum(), 0);
        QCOMPARE(speaker->maximum(), 32767);
        QCOMPARE(speaker->singleStep(), 1000);
        speaker->setValue(1000);
        r.child<QSlider>("Slider1(1)")->setValue(7);
        // The mixer receives twice each slider value: 1000 gives speaker 2000, 7 gives mic 14.
        QCOMPARE(r.mixer->calls, (QStringList{"speaker 2000", "mic 14"}));
    }

    void splitterDrag()
    {
        WindowRig r;
        auto *split = r.child<QWidget>("picSplit");
        const int left = split->x();
        // Raw press and move events: grabbed at x 2, then dragged to x 100 with the button held.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 5), split->mapToGlobal(QPointF(2, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(split, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 5), split->mapToGlobal(QPointF(100, 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(split, &move);
        // The splitter moves right by 100; Frame1's width is the splitter's x less 4 and Frame2
        // starts 5 to its right, e.g. splitter at 290, Frame1 286 wide, Frame2 at 295.
        QCOMPARE(split->x(), left + 100);
        QCOMPARE(r.child<QWidget>("Frame1")->width(), left + 100 - 4);
        QCOMPARE(r.child<QWidget>("Frame2")->x(), left + 105);
    }

    void treeClicksAndKeys()
    {
        WindowRig r;
        QTreeView *tree = r.tree();
        // The window opens on position 0, lesson A.
        QCOMPARE(r.c().selectedPosition(), 0);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("A"));
        // A press with a lesson selected commits and writes the library, then the click shows
        // the node clicked.
        auto *reader = r.child<gui::RichTextBox>("RichTextBox2");
        // Bolding A's whole text in the reader changes it before the click.
        reader->selectAll();
        reader->setSelectionBold(true);
        tree->expand(r.indexOf(0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.itemRect(2).center());
        QCOMPARE(r.c().selectedPosition(), 2);
        LibraryContent onDisk;
        QString error;
        QVERIFY(decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, &error));
        // Node 0's RTF on disk carries a \b control word, so the bolding reached the file before
        // the click moved on.
        QVERIFY(onDisk.nodes.at(0).richTextString().contains("\\b"));
        // Showing mark 000:010 of A selects that mark in the reader.
        QCOMPARE(reader->selectedText(), QStringLiteral("【000:010】"));

        // Arrow keys move one visible row: up to 1, then down twice to lesson B at 3.
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(r.c().selectedPosition(), 1);
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(r.c().selectedPosition(), 3);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("B"));

        // The node toolbar follows the selection; its buttons act through the controller.
        QVERIFY(r.action("删除节点")->isEnabled());
        // Position 5 is B's 000:020; deleting it leaves 7 nodes and the tree moves on to 000:030.
        tree->setCurrentIndex(r.indexOf(5));
        QCOMPARE(r.c().selectedPosition(), 5);
        QVERIFY(r.action("右移")->isEnabled());
        r.action("删除节点")->trigger();
        QCOMPARE(r.c().document().nodeCount(), 7);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("000:030"));

        // Collapsing the lesson of the selected mark selects the lesson.
        tree->collapse(r.indexOf(3));
        QCOMPARE(r.c().selectedPosition(), 3);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("B"));
    }

    // A modified text in the editor is written to node 0 when the window closes, and unloaded is
    // emitted once.
    void closeSavesAndUnloads()
    {
        WindowRig r;
        r.action("编辑")->trigger();
        auto *editor = r.child<gui::RichTextBox>("RichTextBox1");
        editor->setText(QStringLiteral("changed 改"));
        editor->document()->setModified(true);
        QSignalSpy unloaded(&r.c(), &RepeaterController::unloaded);
        r.window->close();
        QCOMPARE(unloaded.count(), 1);
        LibraryContent onDisk;
        QString error;
        QVERIFY(decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, &error));
        // readRtf turns the stored RTF back into plain text to compare.
        QVERIFY(readRtf(onDisk.nodes.at(0).richTextString()).plainText().startsWith(QStringLiteral("changed 改")));
    }

    // Hovering a mark selects it under a hand pointer, a click on it selects its node; the hooks
    // of other features see every move and release.
    void readerMouseOverMarks()
    {
        WindowRig r;
        auto *reader = r.child<gui::RichTextBox>("RichTextBox2");
        QWidget *viewport = reader->viewport();
        const QString text = reader->text();
        // Lesson A as the reader shows it; 【000:010】 starts at 12, so mark + 3 = 15 lies inside
        // the mark.
        QCOMPARE(text, QStringLiteral("【000:000】A\r\n【000:010】 one"));
        QSignalSpy moved(r.window->lessonTextMouse(), &gui::LessonTextMouse::moved);
        QSignalSpy released(r.window->lessonTextMouse(), &gui::LessonTextMouse::released);

        const int mark = int(text.indexOf(QStringLiteral("【000:010】")));
        // Hovering inside a mark selects the whole mark, shows a hand, focuses the reader and
        // emits moved with the text position as its second argument.
        QTest::mouseMove(viewport, WindowRig::pointOver(reader, mark + 3));
        QCOMPARE(reader->selectedText(), QStringLiteral("【000:010】"));
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(reader->hasFocus());
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.last().at(1).toInt(), mark + 3);

        // Over plain text the pointer is an I-beam, and moved fires for this move too.
        QTest::mouseMove(viewport, WindowRig::pointOver(reader, int(text.indexOf(QStringLiteral("one"))) + 1));
        QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(moved.count(), 2);

        // A left click on the mark selects its node, position 2; released counts each button
        // release.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, WindowRig::pointOver(reader, mark + 3));
        QCOMPARE(r.c().selectedPosition(), 2);
        QCOMPARE(reader->selectedText(), QStringLiteral("【000:010】"));
        QCOMPARE(released.count(), 1);
        // A right click is reported with RightButton but leaves the selection alone, and the
        // reader stays read-only.
        QTest::mouseClick(viewport, Qt::RightButton, {}, WindowRig::pointOver(reader, 1));
        QCOMPARE(released.count(), 2);
        QCOMPARE(released.last().at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(r.c().selectedPosition(), 2);
        QVERIFY(reader->isReadOnly());
    }

    // A double-click on an attachment hands a copy of it to the desktop as a document.
    void anAttachmentOpensThroughTheDesktop()
    {
        WindowRig r;
        auto *reader = r.child<gui::RichTextBox>("RichTextBox2");
        const QString original = r.env.file(QStringLiteral("生词表.txt"));
        QVERIFY(test::writeFileBytes(original, "run 跑\n"));
        // The file is embedded at position 0, so it takes the first character.
        reader->setSelectionStart(0);
        QVERIFY(reader->embedFile(original));
        QFile::remove(original); // the lesson holds its own copy
        QTextCursor c(reader->document());
        const int left = reader->cursorRect(c).left();
        c.setPosition(1);
        const QRect after = reader->cursorRect(c);
        // Midway between the caret before and after the embedded object, at the line's centre
        // height: on the object.
        const QPoint onIt((left + after.left()) / 2, after.center().y());
        r.launcher.calls.clear();
        QTest::mouseDClick(reader->viewport(), Qt::LeftButton, {}, onIt);
        // The double-click writes a copy to the attachment folder under the same name and has the
        // launcher open its file URL; the copy holds the original bytes, though the original file
        // is gone.
        const QString copy = r.env.paths.attachmentFolder() + QStringLiteral("/生词表.txt");
        QCOMPARE(r.launcher.calls, QStringList{QStringLiteral("open ") + QUrl::fromLocalFile(copy).toString()});
        QCOMPARE(test::fileBytes(copy), QByteArray("run 跑\n"));
    }

    // A clip with pictures opens the video window, which plays it and whose controls act on the
    // main player; an audio-only clip and the repeater's close take it away.
    void videoWindowFollowsTheClip()
    {
        WindowRig r;
        QVERIFY(!r.window->videoWindow());
        // A nonzero picture size makes the clip count as video when clip_opened is emitted.
        r.player->size = QSize(320, 240);
        r.player->lengthMs = 60000;
        r.player->calls.clear();
        emit r.player->clip_opened("clip.mpg", "/media/clip.mpg");
        gui::VideoWindow *video = r.window->videoWindow();
        QVERIFY(video);
        QVERIFY(video->isVisible());
        // Whether it plays is the repeater's, as for a clip without pictures.
        QVERIFY(!r.player->calls.contains(QStringLiteral("play")));

        r.player->advanceTo(30000);
        // The video window's Position slider follows the main player, and PlayPause switches that
        // player between paused and playing with its check following the state.
        QCOMPARE(video->findChild<QSlider *>("Position")->value(), 30000);
        auto *button = video->findChild<QToolButton *>("PlayPause");
        QVERIFY(button->isChecked());
        button->click();
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Paused));
        QVERIFY(!button->isChecked());
        button->click();
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Playing));
        // Taking the slider to its minimum seeks the main player to 0.
        video->findChild<QSlider *>("Position")->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(r.player->calls.last(), QStringLiteral("set_position 0"));

        // The same window for the next clip with pictures.
        emit r.player->clip_opened("clip2.mpg", "/media/clip2.mpg");
        QCOMPARE(r.window->videoWindow(), video);

        // Size 0x0 means sound only, and the video window is removed.
        r.player->size = QSize(0, 0);
        emit r.player->clip_opened("sound.mp3", "/media/sound.mp3");
        QVERIFY(!r.window->videoWindow());

        r.player->size = QSize(320, 240);
        emit r.player->clip_opened("clip.mpg", "/media/clip.mpg");
        video = r.window->videoWindow();
        QVERIFY(video && video->isVisible());
        r.window->close();
        // Closing the repeater hides the video window.
        QVERIFY(!video->isVisible());
    }

    // The video window leaves the keyboard to the repeater: it keeps no activation when it shows
    // (the offscreen platform activates every window it shows), its controls take no focus, and
    // a key that reaches it acts as in the repeater.
    void theVideoWindowKeepsTheKeysWithTheRepeater()
    {
        WindowRig r;
        // The repeater is the active window with the tree focused before the video clip opens.
        QApplication::setActiveWindow(r.window.get());
        r.tree()->setFocus();
        r.player->size = QSize(320, 240);
        emit r.player->clip_opened("clip.mpg", "/media/clip.mpg");
        gui::VideoWindow *video = r.window->videoWindow();
        QVERIFY(video && video->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), r.window.get());
        // The window flag plus a NoFocus policy on each child keep the focus out of the video
        // window.
        QVERIFY(video->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        for (QWidget *control : video->findChildren<QWidget *>())
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);

        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Playing));
        // Keys sent to the video window act as in the repeater: F8 pauses, ] raises the speed to
        // 11 tenths, and the repeater stays active.
        QTest::keyClick(video, Qt::Key_F8);
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Paused));
        QTest::keyClick(video, Qt::Key_BracketRight); // faster, as in the tree
        QCOMPARE(r.c().speedTenths(), 11);
        QCOMPARE(QApplication::activeWindow(), r.window.get());
        // A click on the picture plays, as turning to the window did.
        QTest::mouseClick(video->findChild<QWidget *>("ImageWindow"), Qt::LeftButton);
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Playing));
    }

    // A video lesson that plays to its end is parked at its start, paused, as a sound lesson is,
    // however often it ends; the video window stays where the learner put it.
    void videoLessonEndsAsASoundLesson()
    {
        WindowRig r;
        r.player->size = QSize(320, 240);
        r.player->lengthMs = 60000;
        // With delayReplies set, the test itself sends each opening through deliverOpened.
        r.player->delayReplies = true;
        r.c().selectNode(4); // lesson B, parked
        r.player->deliverOpened();
        gui::VideoWindow *video = r.window->videoWindow();
        QVERIFY(video && video->isVisible());
        // Moved 100 left and 50 up; each ending below must leave it there.
        video->move(video->pos() - QPoint(100, 50));
        const QPoint placed = video->pos();
        r.player->setState(ClipPlayer::Playing);
        // Three endings in a row: each Stopped followed by a reopening lands paused, with
        // PlayPause unchecked.
        for (int end = 0; end < 3; ++end) {
            r.player->setState(ClipPlayer::Stopped); // the end of the clip
            r.player->deliverOpened();
            QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Paused));
            QCOMPARE(video->pos(), placed);
            QVERIFY(!video->findChild<QToolButton *>("PlayPause")->isChecked());
            r.player->setState(ClipPlayer::Playing);
        }
    }

    // The wait window holds back only the repeater's controls: 取消 ends the decoding, and a close
    // of the window during a decoding cancels it, stores the text and closes.
    void decodingCanBeCancelledOrClosed()
    {
        RigOptions options;
        options.decoder = true;
        // The default shape again, now with a decoder that runs until cancelled.
        WindowRig r(QStringLiteral("A(000:000,000:010) B(000:000,000:020,000:030) C"), options);
        auto *wait = r.child<QDialog>("Waitfo");
        QVERIFY(r.c().decoding());
        QVERIFY(wait->isVisible());
        QVERIFY(!wait->isModal());
        QVERIFY(!r.window->centralWidget()->isEnabled());
        // 取消 ends decoding, hides the wait window, enables the controls again and puts the
        // controller's status line in the status bar.
        wait->findChild<QPushButton *>("取消")->click();
        QVERIFY(!r.c().decoding());
        QVERIFY(!wait->isVisible());
        QVERIFY(r.window->centralWidget()->isEnabled());
        QCOMPARE(r.window->statusBar()->currentMessage(), r.c().statusLine());

        // Selecting lesson B starts a new decoding; the reader's change must then be saved by a
        // close during it.
        r.c().selectNode(4);
        QVERIFY(r.c().decoding());
        auto *reader = r.child<gui::RichTextBox>("RichTextBox2");
        reader->setText(QStringLiteral("B changed 改"));
        reader->document()->setModified(true);
        QSignalSpy unloaded(&r.c(), &RepeaterController::unloaded);
        r.window->close();
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(!r.c().decoding());
        LibraryContent onDisk;
        QVERIFY(decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, nullptr));
        // Node 3 is lesson B, whose text was changed.
        QCOMPARE(readRtf(onDisk.nodes.at(3).richTextString()).plainText(), QStringLiteral("B changed 改"));
    }

    // An unreadable library is said once; 新建 and 打开 stay, what needs a lesson is disabled, and
    // the file stays as it was.
    void unreadableLibraryLeavesNewAndOpen()
    {
        RigOptions options;
        // Bytes the library codec refuses; the test only compares them before and after.
        options.libraryBytes = QByteArray("\x05\x00\x00\x00broken", 10);
        WindowRig r(QStringLiteral("A(000:000)"), options);
        // Exactly one message, for the damaged file.
        QCOMPARE(r.sink.messages.size(), 1);
        QVERIFY(r.sink.messages[0].text.contains(QStringLiteral("文件已损坏：")));
        // Each node toolbar action is disabled.
        for (QAction *a : r.child<QToolBar>("Toolbar2")->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        for (const char *key : {"新建", "打开", "目录", "帮助", "录音机"})
            QVERIFY2(r.action(key)->isEnabled(), key);
        for (const char *key : {"编辑", "播放", "上句", "下句", "起点", "设置断点", "自动断句", "字幕", "句库"})
            QVERIFY2(!r.action(key)->isEnabled(), key);
        r.window->close();
        // Closing writes nothing over the unreadable file.
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), QByteArray("\x05\x00\x00\x00broken", 10));
    }

    // 上句 and 下句 with a mark selected step to the sentence before and after, and play it; with
    // 听写 down the prompt follows the new sentence.
    void sentenceStepsWithAMarkSelected()
    {
        WindowRig r;
        // As the asserts below read it, selectNode(7) leads to position 6, B's last mark: 上句 lands
        // on 5 and the final 下句 stays on 6.
        r.c().selectNode(7); // B's 000:030
        auto *reader = r.child<gui::RichTextBox>("RichTextBox2");
        // Three marked sentences typed into the reader and marked modified, so the step stores
        // them into B's record first.
        reader->setText(QStringLiteral("B\n【000:000】 zero one\n【000:020】 twenty two\n【000:030】 thirty three\n"));
        reader->document()->setModified(true);
        r.player->setState(ClipPlayer::Paused);
        r.action("听写")->trigger();
        QVERIFY(r.action("听写")->isChecked());
        auto *answer = r.child<QLabel>("answerLine");
        QVERIFY(answer->text().contains("thirty"));
        // Calls are cleared so that first and last show what 上句 did: toggle_pause first and play
        // last, ending in Playing.
        r.player->calls.clear();
        r.action("上句")->trigger();
        QCOMPARE(r.c().selectedPosition(), 5);
        QCOMPARE(r.player->calls.first(), QStringLiteral("toggle_pause"));
        QCOMPARE(r.player->calls.last(), QStringLiteral("play"));
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Playing));
        QVERIFY(r.action("听写")->isChecked());
        QVERIFY(r.child<QWidget>("Picture8")->isVisible());
        QVERIFY2(answer->text().contains("twenty"), qPrintable(answer->text()));
        // The typing in the reader went into B's record before the step.
        QVERIFY(readRtf(r.c().document().content().nodes.at(3).richTextString()).plainText().contains("twenty two"));
        r.action("下句")->trigger();
        QCOMPARE(r.c().selectedPosition(), 6);
        QVERIFY(answer->text().contains("thirty"));
        r.action("下句")->trigger(); // none after the last
        QCOMPARE(r.c().selectedPosition(), 6);
        // The step to 000:030 seeks to 3000 ms.
        QVERIFY(r.player->calls.contains(QStringLiteral("set_position 3000")));
    }

    void speedControlAndKeys()
    {
        WindowRig r;
        auto *combo = r.child<QComboBox>("语速");
        QVERIFY(combo);
        QCOMPARE(combo->accessibleName(), QStringLiteral("语速"));
        // Sixteen speeds, starting at 1.0×, with the combo inside Toolbar4.
        QCOMPARE(combo->count(), 16);
        QCOMPARE(combo->currentText(), QStringLiteral("1.0×"));
        QVERIFY(combo->isVisible());
        QVERIFY(combo->geometry().right() <= r.child<QToolBar>("Toolbar4")->width());
        // Keys where no text box takes typing: the tree.
        r.tree()->setFocus();
        // From 10 tenths, ] ] [ gives 11, shown as 1.1× and sent to the player as 1.1; backslash
        // returns to 10.
        QTest::keyClick(r.tree(), Qt::Key_BracketRight);
        QTest::keyClick(r.tree(), Qt::Key_BracketRight);
        QTest::keyClick(r.tree(), Qt::Key_BracketLeft);
        QCOMPARE(r.c().speedTenths(), 11);
        QCOMPARE(combo->currentText(), QStringLiteral("1.1×"));
        QCOMPARE(r.player->speed, 1.1);
        QTest::keyClick(r.tree(), Qt::Key_Backslash);
        QCOMPARE(r.c().speedTenths(), 10);
        // In the editor the keys are typed.
        r.action("编辑")->trigger();
        auto *editor = r.child<gui::RichTextBox>("RichTextBox1");
        editor->setFocus();
        // With the editor focused, [ is typed as text and the speed stays 10.
        QTest::keyClick(editor, Qt::Key_BracketLeft);
        QCOMPARE(r.c().speedTenths(), 10);
        QVERIFY(editor->text().contains(QLatin1Char('[')));
        // A choice in the combo is remembered.
        combo->activated(2);
        QCOMPARE(r.c().speedTenths(), 7);
        QCOMPARE(r.settings.get("mirlet", "Startup", "speed", ""), QStringLiteral("0.7"));
    }

    void snapToggleIsRemembered()
    {
        WindowRig r;
        QAction *snap = r.action("对齐静音");
        // Snapping starts on; turning it off stores "0".
        QVERIFY(snap->isChecked());
        QVERIFY(r.c().snapToPauses());
        snap->trigger();
        QVERIFY(!r.c().snapToPauses());
        QCOMPARE(r.settings.get("mirlet", "Startup", "snap", ""), QStringLiteral("0"));
    }

    void autoCutNeedsTheLessonsSound()
    {
        // Without a decoder the sound is never analysed: told, nothing changed.
        WindowRig r;
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());
        r.action("自动断句")->trigger();
        // Exactly one message, and the library file is unchanged byte for byte.
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.sink.messages.first().text, QStringLiteral("本课的声音还没有解码分析，不能自动断句。"));
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);
    }

    void subtitleMenuImportsAndRefusesBadFiles()
    {
        WindowRig r;
        auto *menu = r.child<QMenu>("字幕菜单");
        QVERIFY(menu);
        // Two items, import and export.
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("导入字幕…"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("导出字幕…"));
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());
        const int lessons = r.tree()->model()->rowCount();

        const QString bad = r.env.paths.mediaFolder() + "/bad.lrc";
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Header tags only, with no timed line: the import is refused.
        file.write("[ti:nothing]\n[ar:nobody]\n");
        file.close();
        // The fake dialogs answer in order; here only the file to import.
        r.dialogs.answers = {bad};
        menu->actions().at(0)->trigger();
        QCOMPARE(r.sink.messages.size(), 1);
        // The message names the file after its first line; the library file and the lesson count
        // stay as they were.
        QVERIFY(r.sink.messages.first().text.startsWith(QStringLiteral("不能导入字幕。\nbad.lrc：")));
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);
        QCOMPARE(r.tree()->model()->rowCount(), lessons);

        const QString good = r.env.paths.mediaFolder() + "/good.lrc";
        QFile goodFile(good);
        QVERIFY(goodFile.open(QIODevice::WriteOnly));
        goodFile.write("[ti:x]\n[00:01.00]One\n[00:02.50]Two\n");
        goodFile.close();
        // Two answers this time: the subtitle file, then a path in the media folder that the
        // import also asks for.
        r.dialogs.answers = {good, r.env.paths.mediaFolder() + "/A"};
        menu->actions().at(0)->trigger();
        // Still one message in all, so the good import adds none; one lesson is added and the
        // selection lands four nodes before the count.
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.tree()->model()->rowCount(), lessons + 1);
        QCOMPARE(r.c().selectedPosition(), r.c().document().nodeCount() - 4);
    }
};

QTEST_MAIN(RepeaterWindowTest)
#include "repeater_window_test.moc"

/*
 * Drives the repeater's editor toolbar, colour palette, reader format menu and dictation panel on
 * their own, without the main window, through Qt Test clicks and key presses. EditorRig fills a
 * toolbar with actions named by the Keys strings and hands it with the editor to EditorToolbar. It
 * then swaps the toolbar's dialogs for lambdas that return the rig's chosenColor and chosenFile
 * and count print dialogs, so a test sets an answer before the click that asks for it. The undo
 * ring is reset after the first text, so each count of stored steps counts only what the test did.
 */
#include "core/practice/text_style_tables.h"
#include "gui/repeater/color_palette.h"
#include "gui/repeater/dictation_panel.h"
#include "gui/repeater/editor_toolbar.h"
#include "gui/repeater/reader_format_menu.h"
#include "gui/widgets/answer_box.h"
#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/rich_text_undo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace lirra;
using namespace lirra::gui;

namespace {

// Texts and object names of the toolbar's actions, in toolbar order; the tests look each one up by
// this text through EditorToolbar.
const char16_t *const Keys[] = {u"剪切", u"复制", u"粘贴", u"撤消", u"恢复", u"粗体", u"斜体", u"下划线", u"删除线",
                                u"字体颜色", u"字体", u"英文字体", u"字号", u"左对齐", u"置中", u"右对齐", u"插入", u"打印"};

// The editor with its toolbar, as the window builds them (actions named by key).
struct EditorRig {
    QWidget pane;
    // Toolbar and editor are children of pane, so Qt deletes them with the pane; the rig holds no
    // separate ownership of them.
    QToolBar *toolbar = new QToolBar(&pane);
    RichTextBox *editor = new RichTextBox(&pane);
    // Set only in the constructor, after the toolbar holds every action, since EditorToolbar is
    // built over the filled toolbar.
    EditorToolbar *tools = nullptr;
    // Answer of the file dialog hook; left empty it stands for a cancelled dialog.
    QString chosenFile;
    // Answer of the colour dialog hook; while empty, the custom button acts as a cancelled dialog.
    std::optional<QColor> chosenColor;
    // Counts calls of the print hook, which returns false each time, so no page is ever printed.
    int printDialogs = 0;

    EditorRig()
    {
        for (const char16_t *key : Keys) {
            // Each action carries its key both as text and as object name, converted from the
            // UTF-16 literal.
            auto *a = new QAction(QString::fromUtf16(key), toolbar);
            a->setObjectName(QString::fromUtf16(key));
            toolbar->addAction(a);
        }
        tools = new EditorToolbar(toolbar, editor, &pane);
        EditorToolbar::Dialogs d;
        // The hooks capture this and read the rig's fields when called, not when set, so a test
        // may change chosenColor or chosenFile between clicks.
        d.chooseColor = [this](const QColor &) { return chosenColor; };
        d.chooseFile = [this](const QString &, const QString &) { return chosenFile; };
        d.preparePrinter = [this](QPrinter *, bool) {
            ++printDialogs;
            return false;
        };
        tools->setDialogs(d);
        editor->setText(QStringLiteral("Hello world"));
        // The starting text is dropped from the undo ring: after one toggle stored() reads 1, not
        // 2.
        tools->undo()->reset();
        pane.resize(800, 400);
        // The editor sits 40 pixels down the 800x400 pane, below the toolbar; the pane is shown so
        // visibility checks and mouse events work.
        editor->setGeometry(0, 40, 800, 360);
        pane.show();
    }
    // Looks the action up through EditorToolbar rather than the QToolBar, so the test sees the
    // action the tools act on.
    QAction *action(const char16_t *key) const { return tools->action(QString::fromUtf16(key)); }
    void click(const char16_t *key) { action(key)->trigger(); }
};

} // namespace

class EditorToolsTest : public QObject {
    Q_OBJECT
private slots:
    // Bolding "Hello" (0 to 5) and then selecting all 11 characters gives a half-bold selection:
    // the action reads unchecked, the next toggle bolds everything and the one after clears
    // everything.
    void toggleOnAMixedSelectionSetsThenClears()
    {
        EditorRig rig;
        rig.editor->select(0, 5);
        rig.click(u"粗体");
        rig.editor->select(0, 11); // half bold
        QVERIFY(!rig.action(u"粗体")->isChecked());
        rig.click(u"粗体");
        QCOMPARE(rig.editor->selectionBold(), std::optional<bool>(true));
        QVERIFY(rig.action(u"粗体")->isChecked());
        rig.click(u"粗体");
        QCOMPARE(rig.editor->selectionBold(), std::optional<bool>(false));
        // Each toggle is one undo step.
        QCOMPARE(rig.tools->undo()->ring().stored(), 3);
        // The first undo returns to the all-bold state after the second toggle, the next to the
        // mixed state after the first, where selectionBold has no single answer; the whole text is
        // reselected before each read.
        rig.click(u"撤消");
        rig.editor->select(0, 11);
        QCOMPARE(rig.editor->selectionBold(), std::optional<bool>(true));
        rig.click(u"撤消");
        rig.editor->select(0, 11);
        QCOMPARE(rig.editor->selectionBold(), std::nullopt);
    }

    // A caret alone, set by setSelectionStart, disables cut and copy; select(6, 5) covers "world",
    // which cut moves to the clipboard, leaving "Hello ".
    void cutAndCopyNeedASelection()
    {
        EditorRig rig;
        rig.editor->setSelectionStart(2);
        QVERIFY(!rig.action(u"剪切")->isEnabled());
        QVERIFY(!rig.action(u"复制")->isEnabled());
        rig.editor->select(6, 5);
        QVERIFY(rig.action(u"剪切")->isEnabled());
        rig.click(u"剪切");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("world"));
        QCOMPARE(rig.editor->text(), QStringLiteral("Hello "));
        // Pasted text keeps its \r\n line break unchanged.
        QApplication::clipboard()->setText(QStringLiteral("there\r\nfriend"));
        rig.click(u"粘贴");
        QCOMPARE(rig.editor->text(), QStringLiteral("Hello there\r\nfriend"));
    }

    // Hovering a swatch highlights it and the custom button reads 0; a click on swatch 15 colours
    // "Hello" (128, 255, 255), closes the palette, unchecks its action and makes exactly one undo
    // step.
    void paletteHighlightsAndColours()
    {
        EditorRig rig;
        rig.editor->select(0, 5);
        rig.action(u"字体颜色")->setChecked(true);
        ColorPalette *palette = rig.tools->palette();
        QVERIFY(palette->isVisible());
        QTest::mouseMove(palette->swatch(6));
        QCOMPARE(palette->highlighted(), 6);
        QTest::mouseMove(palette->customButton());
        QCOMPARE(palette->highlighted(), 0);
        QTest::mouseClick(palette->swatch(15), Qt::LeftButton);
        QVERIFY(!palette->isVisible());
        QVERIFY(!rig.action(u"字体颜色")->isChecked());
        QCOMPARE(rig.editor->selectionColor(), std::optional<QColor>(QColor(128, 255, 255)));
        QCOMPARE(rig.tools->undo()->ring().stored(), 1);

        // A cancelled colour dialog changes nothing; a click into the text closes the palette.
        rig.action(u"字体颜色")->setChecked(true);
        // chosenColor is still empty here, so the colour hook answers as a cancel: the palette
        // closes and the colour stays.
        QTest::mouseClick(palette->customButton(), Qt::LeftButton);
        QVERIFY(!palette->isVisible());
        QCOMPARE(rig.editor->selectionColor(), std::optional<QColor>(QColor(128, 255, 255)));
        rig.chosenColor = QColor(78, 97, 188);
        rig.action(u"字体颜色")->setChecked(true);
        QTest::mouseClick(palette->customButton(), Qt::LeftButton);
        QCOMPARE(rig.editor->selectionColor(), std::optional<QColor>(QColor(78, 97, 188)));
        rig.action(u"字体颜色")->setChecked(true);
        // A click into the editor's viewport at (5, 5), outside the palette, closes it and
        // unchecks 字体颜色.
        QTest::mouseClick(rig.editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!palette->isVisible());
        QVERIFY(!rig.action(u"字体颜色")->isChecked());
    }

    // Only the date inserted at the caret (11, the end) changes the text; the cancelled picture,
    // the broken bitmap given to 插入 and the missing attachment leave both the text and the single
    // undo step as they were.
    void insertsAndCancelledDialogs()
    {
        EditorRig rig;
        rig.editor->setSelectionStart(11);
        rig.tools->insertClicked(QStringLiteral("插入日期"));
        QCOMPARE(rig.editor->text(), QStringLiteral("Hello world") + insertDateText(QDate::currentDate()));
        const QString before = rig.editor->text();
        // chosenFile has not been set yet at this point.
        rig.tools->insertClicked(QStringLiteral("插入图片")); // cancelled
        QTemporaryDir dir;
        rig.chosenFile = dir.filePath(QStringLiteral("broken.bmp"));
        QFile broken(rig.chosenFile);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Starts with the two bitmap signature letters yet holds no picture.
        broken.write("BM not a picture");
        broken.close();
        rig.click(u"插入");
        rig.chosenFile = dir.filePath(QStringLiteral("missing.bin"));
        rig.tools->insertClicked(QStringLiteral("插入附件"));
        QCOMPARE(rig.editor->text(), before);
        QCOMPARE(rig.tools->undo()->ring().stored(), 1);
        // The print hook returns false, so printing stops after its one dialog.
        rig.click(u"打印");
        QCOMPARE(rig.printDialogs, 1);
    }

    // Two typed letters make two steps and one undo gives "Hello worlda"; after new text and
    // reset(), undo and redo are both disabled and a triggered redo changes nothing, so no step of
    // the old text comes back.
    void undoRestartsAndNeverShowsAStaleSlot()
    {
        EditorRig rig;
        rig.editor->setSelectionStart(11);
        QTest::keyClicks(rig.editor, QStringLiteral("ab"));
        QCOMPARE(rig.tools->undo()->ring().stored(), 2);
        rig.click(u"撤消");
        QCOMPARE(rig.editor->text(), QStringLiteral("Hello worlda"));
        QVERIFY(rig.action(u"恢复")->isEnabled());
        rig.editor->setText(QStringLiteral("Another lesson"));
        rig.tools->undo()->reset();
        QVERIFY(!rig.action(u"撤消")->isEnabled());
        QVERIFY(!rig.action(u"恢复")->isEnabled());
        rig.click(u"恢复");
        QCOMPARE(rig.editor->text(), QStringLiteral("Another lesson"));
    }

    // On a locked reader the menu enables copy and paste by the selection: no selection gives
    // paste only, a selection gives copy only. 错词 then applies bold, italic, strikethrough, no
    // underline, colour (128, 0, 128) and size 14, and the box stays locked.
    void readerStylesAndClipboardItems()
    {
        RichTextBox reader;
        reader.setText(QStringLiteral("a wrong word"));
        reader.setLocked(true);
        ReaderFormatMenu menu(&reader);
        reader.setSelectionStart(0);
        // Called again after each selection change, before the menu's items are read.
        menu.prepare();
        QMenu *m = menu.menu();
        QVERIFY(!m->findChild<QAction *>(QStringLiteral("复制"))->isEnabled());
        QVERIFY(m->findChild<QAction *>(QStringLiteral("粘贴"))->isEnabled());
        reader.select(2, 5);
        menu.prepare();
        QVERIFY(m->findChild<QAction *>(QStringLiteral("复制"))->isEnabled());
        QVERIFY(!m->findChild<QAction *>(QStringLiteral("粘贴"))->isEnabled());
        m->findChild<QAction *>(QStringLiteral("错词"))->trigger();
        QCOMPARE(reader.selectionBold(), std::optional<bool>(true));
        QCOMPARE(reader.selectionItalic(), std::optional<bool>(true));
        QCOMPARE(reader.selectionStrikethrough(), std::optional<bool>(true));
        QCOMPARE(reader.selectionUnderline(), std::optional<bool>(false));
        QCOMPARE(reader.selectionColor(), std::optional<QColor>(QColor(128, 0, 128)));
        QCOMPARE(reader.selectionFontSize(), std::optional<double>(14));
        QVERIFY(reader.isLocked());
        // The reader's size submenu has 10 items ending in 72; editorMenus expects 11 in the main
        // window's size menu.
        QCOMPARE(m->findChild<QMenu *>(QStringLiteral("字号"))->actions().last()->text(), QStringLiteral("字号：72"));
        QCOMPARE(m->findChild<QMenu *>(QStringLiteral("字号"))->actions().size(), 10);
    }

    // Starting at 000:010 shows that sentence's second line as the hint, and its first line as
    // blanks in the typing box: each letter of "How are you?" becomes #, while spaces and ? stay.
    void dictationTypedAndChecked()
    {
        QFrame frame;
        frame.resize(900, 300);
        DictationPanel panel(&frame);
        frame.show();
        panel.startDictation(QStringLiteral("【000:010】How are you?\r\n你好吗？\r\n【000:050】Fine.\r\n"),
                             QStringLiteral("000:010"));
        QCOMPARE(panel.hintLine()->text(), QStringLiteral("你好吗？"));
        QVERIFY(panel.answerLine()->isHidden());
        AnswerBox *box = panel.typingBox();
        QCOMPARE(box->text(), QStringLiteral("### ### ###?\r\n"));
        // Typed letters fill the blanks in order; Return leaves the ? and the line end that the
        // prompt gave.
        QTest::keyClicks(box, QStringLiteral("how are yox"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("how are yox?\r\n"));
        QCOMPARE(box->selectionStart(), 1);
        // Showing the answer colours the typing by comparison: position 10, the typed x against u,
        // turns red, while 0 to 3, "how" against "How", turns blue, so case does not count.
        panel.answerButton()->click();
        QVERIFY(panel.answerLine()->isVisible());
        QCOMPARE(box->selectionStart(), 0);
        box->select(10, 1);
        QCOMPARE(box->selectionColor(), std::optional<QColor>(QColor(255, 0, 0)));
        box->select(0, 3);
        QCOMPARE(box->selectionColor(), std::optional<QColor>(QColor(0, 0, 255)));

        // A missing mark gives an empty prompt where typing is dropped.
        panel.startDictation(QStringLiteral("No marks here."), QStringLiteral("000:010"));
        // With no sentence found the box stays empty, whatever is typed.
        QTest::keyClicks(box, QStringLiteral("abc"));
        QCOMPARE(box->text(), QString());
    }

    // However the typing box got or gets the focus, the first letter fills the first blank: a
    // click that lands right of the first "#" leaves the caret at 0 until the learner types.
    void theCaretStartsAtTheFirstBlank_data()
    {
        // Where the focus is before startDictation: another line edit, the typing box itself, or
        // nowhere.
        QTest::addColumn<QString>("focus");
        QTest::newRow("another control") << "other";
        QTest::newRow("the typing box, caret at its end") << "box";
        QTest::newRow("no control") << "none";
    }
    void theCaretStartsAtTheFirstBlank()
    {
        QFETCH(QString, focus);
        QFrame frame;
        frame.resize(900, 300);
        auto *other = new QLineEdit(&frame);
        other->setGeometry(0, 260, 100, 24);
        DictationPanel panel(&frame);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        AnswerBox *box = panel.typingBox();
        const QString lesson = QStringLiteral("【000:010】How are you?\r\n你好吗？\r\n【000:050】Fine.\r\n");
        // The "box" row starts one dictation and moves the caret to the end, so the second
        // startDictation below has to bring it back to 0.
        if (focus == "box") {
            panel.startDictation(lesson, QStringLiteral("000:010"));
            QTest::keyClick(box, Qt::Key_End);
        } else if (focus == "other") {
            other->setFocus();
        }
        panel.startDictation(lesson, QStringLiteral("000:010"));
        QCOMPARE(box->selectionStart(), 0);
        other->setFocus(); // the focus goes elsewhere; the learner clicks back into the box
        QTextCursor c(box->document());
        c.setPosition(1);
        // The centre of the caret at position 1, moved 2 pixels left, lies on the right half of
        // the first #, where a plain click would leave the caret at 1.
        const QPoint rightOfFirstBlank = box->cursorRect(c).center() - QPoint(2, 0);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, rightOfFirstBlank);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectionStart(), 0);
        // "ho" fills the first two blanks of "How", leaving the third.
        QTest::keyClicks(box, QStringLiteral("ho"));
        QCOMPARE(box->text(), QStringLiteral("ho# ### ###?\r\n"));
        // Once typed into, a click puts the caret where it lands.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, rightOfFirstBlank);
        QCOMPARE(box->selectionStart(), 1);
    }
};

QTEST_MAIN(EditorToolsTest)
#include "editor_tools_test.moc"

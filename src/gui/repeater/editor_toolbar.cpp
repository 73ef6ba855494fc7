/*
 * Binds the actions and menus of a window-built toolbar, found by object name, to a rich-text
 * editor. Every button except the colour one goes through clicked(), which wraps each editing
 * change in m_undo->group and then refreshes the states. The font, size and insert menus reach the
 * editor through their own triggered handlers. updateStates recomputes the enabled and checked
 * states after every selection, cursor or undo change. The colour button toggles a palette shown
 * under it, and picking a colour or pressing in the editor closes the palette. Dialogs are held as
 * functions in m_dialogs: the desktop ones at construction, and replaceable later.
 */
#include "gui/repeater/editor_toolbar.h"

#include "core/common/song_ti.h"
#include "gui/common/toolbar_action.h"

#include "core/common/file_dialog_port.h"
#include "core/repeater/font_menus.h"
#include "core/practice/text_style_tables.h"
#include "gui/repeater/color_palette.h"
#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/rich_text_undo.h"
#include "gui/widgets/text_style_commands.h"

#include <QAction>
#include <QColorDialog>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTime>
#include <QToolBar>
#include <QToolButton>

namespace lirra::gui {

namespace {

// Only these keys become checkable, so only they can show a pressed state in updateStates.
const QStringList CheckableKeys = {QStringLiteral("粗体"), QStringLiteral("斜体"), QStringLiteral("下划线"),
                                   QStringLiteral("删除线"), QStringLiteral("字体颜色"), QStringLiteral("左对齐"),
                                   QStringLiteral("置中"), QStringLiteral("右对齐")};

// The system's time text, without a time-zone name.
QString timeText()
{
    // Removes every 't', the Qt time-zone letter, from the long time format and trims what is
    // left. For example, "HH:mm:ss t" becomes "HH:mm:ss".
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

// These are the default dialogs. A cancelled colour dialog gives an invalid colour, which becomes
// nullopt.
EditorToolbar::Dialogs desktopDialogs(QWidget *parent)
{
    EditorToolbar::Dialogs d;
    d.chooseColor = [parent](const QColor &preset) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(preset, parent);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    d.chooseFile = [parent](const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    d.preparePrinter = [parent](QPrinter *printer, bool hasSelection) {
        QPrintDialog dialog(printer, parent);
        // Page ranges are off. Selection is offered, and preselected, only when the editor has a
        // selection.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
        if (hasSelection)
            dialog.setPrintRange(QAbstractPrintDialog::Selection);
        return dialog.exec() == QDialog::Accepted;
    };
    return d;
}

} // namespace

EditorToolbar::EditorToolbar(QToolBar *toolbar, RichTextBox *editor, QWidget *paletteParent)
    : QObject(toolbar), m_toolbar(toolbar), m_editor(editor), m_undo(new RichTextUndo(editor, this)),
      m_palette(new ColorPalette(paletteParent)), m_dialogs(desktopDialogs(editor))
{
    m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    m_palette->hide();
    // This runs before the wiring below, because QAction emits toggled only for a checkable
    // action, and "字体颜色" depends on toggled.
    for (const QString &key : CheckableKeys) {
        if (QAction *a = action(key))
            a->setCheckable(true);
    }
    // Every named, non-separator action is enabled and wired. Only "字体颜色" listens to toggled, so
    // its checked state alone shows or hides the palette.
    for (QAction *a : m_toolbar->actions()) {
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        a->setEnabled(true);
        const QString key = a->objectName();
        if (key == QStringLiteral("字体颜色"))
            connect(a, &QAction::toggled, this, &EditorToolbar::showPalette);
        else
            connect(a, &QAction::triggered, this, [this, key] { clicked(key); });
    }
    // The font, size and insert drop-downs.
    if (QAction *a = action(QStringLiteral("字体")); a && a->menu()) {
        // Each font menu item carries its font name as its object name, and the change is one undo
        // step.
        connect(a->menu(), &QMenu::triggered, this, [this](QAction *item) {
            const QString name = item->objectName();
            m_undo->group([&] { m_editor->setSelectionFontName(name); });
        });
    }
    if (QAction *a = action(QStringLiteral("英文字体")); a && a->menu()) {
        connect(a->menu(), &QMenu::triggered, this, [this](QAction *item) {
            const QString name = item->objectName();
            m_undo->group([&] { m_editor->setSelectionFontName(name); });
        });
    }
    if (QAction *a = action(QStringLiteral("字号")); a && a->menu()) {
        connect(a->menu(), &QMenu::triggered, this, [this](QAction *item) {
            // The item is matched to the size table by its text. An item with no match changes
            // nothing.
            for (const FontSizeItem &size : editorFontSizes()) {
                if (size.text == item->objectName())
                    m_undo->group([&] { m_editor->setSelectionFontSize(size.points); });
            }
        });
    }
    if (QAction *insert = action(QStringLiteral("插入"))) {
        auto *menu = new QMenu(m_toolbar);
        menu->setObjectName(QStringLiteral("插入菜单"));
        // Each item's object name is the key that insertClicked dispatches on.
        for (const char16_t *key : {u"插入时间", u"插入日期", u"插入附件", u"插入图片"}) {
            QAction *item = menu->addAction(QString::fromUtf16(key));
            item->setObjectName(QString::fromUtf16(key));
        }
        connect(menu, &QMenu::triggered, this, [this](QAction *item) { insertClicked(item->objectName()); });
        insert->setMenu(menu);
        // MenuButtonPopup splits the button. Its main part triggers "插入", which clicked() turns
        // into inserting a picture, and its arrow opens this menu.
        if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(insert)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(m_palette, &ColorPalette::swatchClicked, this, &EditorToolbar::paletteSwatch);
    connect(m_palette, &ColorPalette::customClicked, this, &EditorToolbar::customColor);
    // The states follow the selection, the cursor and the undo ring.
    connect(m_editor, &QTextEdit::selectionChanged, this, &EditorToolbar::updateStates);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &EditorToolbar::updateStates);
    connect(m_undo, &RichTextUndo::stateChanged, this, &EditorToolbar::updateStates);
    // Watching the viewport lets a press in the text area close the palette.
    m_editor->viewport()->installEventFilter(this);
    updateStates();
}

QAction *EditorToolbar::action(const QString &key) const
{
    return toolbarAction(m_toolbar, key);
}

void EditorToolbar::clicked(const QString &key)
{
    RichTextBox *e = m_editor;
    // Keys that change the text or its format run inside m_undo->group, so each is one undo step.
    // Copy, undo, redo, the colour toggle and print do not. The plain font, English font and size
    // buttons apply SongTi, Arial and 9 pt; their menus pick other values. An unknown key only
    // refreshes the states.
    if (key == QStringLiteral("剪切"))
        m_undo->group([e] { cutPlainText(e); });
    else if (key == QStringLiteral("复制"))
        copyPlainText(e);
    else if (key == QStringLiteral("粘贴"))
        m_undo->group([e] { pastePlainText(e); });
    else if (key == QStringLiteral("撤消"))
        m_undo->undo();
    else if (key == QStringLiteral("恢复"))
        m_undo->redo();
    else if (key == QStringLiteral("粗体"))
        m_undo->group([e] { toggleAttribute(e, TextAttribute::Bold); });
    else if (key == QStringLiteral("斜体"))
        m_undo->group([e] { toggleAttribute(e, TextAttribute::Italic); });
    else if (key == QStringLiteral("下划线"))
        m_undo->group([e] { toggleAttribute(e, TextAttribute::Underline); });
    else if (key == QStringLiteral("删除线"))
        m_undo->group([e] { toggleAttribute(e, TextAttribute::Strikethrough); });
    else if (key == QStringLiteral("字体颜色"))
        action(key)->toggle();
    else if (key == QStringLiteral("字体"))
        m_undo->group([e] { e->setSelectionFontName(SongTi); });
    else if (key == QStringLiteral("英文字体"))
        m_undo->group([e] { e->setSelectionFontName(QStringLiteral("Arial")); });
    else if (key == QStringLiteral("字号"))
        m_undo->group([e] { e->setSelectionFontSize(9); });
    else if (key == QStringLiteral("左对齐"))
        m_undo->group([e] { e->setSelectionAlignment(Qt::AlignLeft); });
    else if (key == QStringLiteral("置中"))
        m_undo->group([e] { e->setSelectionAlignment(Qt::AlignHCenter); });
    else if (key == QStringLiteral("右对齐"))
        m_undo->group([e] { e->setSelectionAlignment(Qt::AlignRight); });
    else if (key == QStringLiteral("插入"))
        insertClicked(QStringLiteral("插入图片"));
    else if (key == QStringLiteral("打印"))
        print();
    // Refreshing after every key keeps the buttons right even when the step sent no selection or
    // cursor signal.
    updateStates();
}

void EditorToolbar::insertClicked(const QString &key)
{
    RichTextBox *e = m_editor;
    if (key == QStringLiteral("插入时间")) {
        const QString text = timeText();
        m_undo->group([&] { e->replaceSelection(text); });
    } else if (key == QStringLiteral("插入日期")) {
        const QString text = insertDateText(QDate::currentDate());
        m_undo->group([&] { e->replaceSelection(text); });
    } else if (key == QStringLiteral("插入附件")) {
        // An empty path means the dialog was cancelled, so nothing is inserted.
        const QString path = m_dialogs.chooseFile(QStringLiteral("插入附件"), QStringLiteral("all files(*.*) (*)"));
        if (!path.isEmpty())
            m_undo->group([&] { e->embedFile(path); });
    } else if (key == QStringLiteral("插入图片")) {
        const QString path = m_dialogs.chooseFile(
            QStringLiteral("插入图片"),
            QStringLiteral("BMPfiles(*.bmp) (*.bmp);;JPGfiles(*.jpg) (*.jpg *.jpeg);;GIFfiles(*.gif) (*.gif);;all files(*.*) (*)"));
        if (!path.isEmpty())
            m_undo->group([&] { e->insertPicture(path); });
    }
}

void EditorToolbar::updateStates()
{
    const bool selection = m_editor->selectionLength() > 0;
    // Changes each action under a QSignalBlocker so that setChecked does not emit toggled or
    // triggered back into the handlers. A key with no action is skipped.
    const auto set = [this](const char16_t *key, auto apply) {
        if (QAction *a = action(QString::fromUtf16(key))) {
            const QSignalBlocker quiet(a);
            apply(a);
        }
    };
    set(u"剪切", [&](QAction *a) { a->setEnabled(selection); });
    set(u"复制", [&](QAction *a) { a->setEnabled(selection); });
    set(u"撤消", [&](QAction *a) { a->setEnabled(m_undo->undoEnabled()); });
    set(u"恢复", [&](QAction *a) { a->setEnabled(m_undo->redoEnabled()); });
    set(u"粗体", [&](QAction *a) { a->setChecked(selectionHas(m_editor, TextAttribute::Bold)); });
    set(u"斜体", [&](QAction *a) { a->setChecked(selectionHas(m_editor, TextAttribute::Italic)); });
    set(u"下划线", [&](QAction *a) { a->setChecked(selectionHas(m_editor, TextAttribute::Underline)); });
    set(u"删除线", [&](QAction *a) { a->setChecked(selectionHas(m_editor, TextAttribute::Strikethrough)); });
    // With no alignment, all three alignment buttons are released. Left needs an exact match,
    // while centre and right test their own flag bit.
    const std::optional<Qt::Alignment> alignment = m_editor->selectionAlignment();
    set(u"左对齐", [&](QAction *a) { a->setChecked(alignment == Qt::AlignLeft); });
    set(u"置中", [&](QAction *a) { a->setChecked(alignment && (*alignment & Qt::AlignHCenter)); });
    set(u"右对齐", [&](QAction *a) { a->setChecked(alignment && (*alignment & Qt::AlignRight)); });
}

void EditorToolbar::showPalette(bool shown)
{
    if (!shown) {
        m_palette->hide();
        return;
    }
    QWidget *parent = m_palette->parentWidget();
    // By default the palette goes under the toolbar's left edge, or directly under the colour
    // button when that button has a widget. Both positions go through global coordinates because
    // the palette's parent is not the toolbar.
    QPoint at = parent->mapFromGlobal(m_toolbar->mapToGlobal(QPoint(0, m_toolbar->height())));
    if (QAction *a = action(QStringLiteral("字体颜色"))) {
        if (QWidget *button = m_toolbar->widgetForAction(a))
            at = parent->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height())));
    }
    m_palette->move(at);
    // Raising keeps the palette above its sibling widgets.
    m_palette->raise();
    m_palette->show();
}

void EditorToolbar::setFileDialogs(FileDialogPort &dialogs)
{
    // Only chooseFile is replaced; the colour and print dialogs stay as they were. The lambda
    // keeps a reference to the port and starts in the home folder.
    m_dialogs.chooseFile = [&dialogs](const QString &title, const QString &filter) {
        return dialogs.openFileName(title, QDir::homePath() + QLatin1Char('/'), filter);
    };
}

void EditorToolbar::closePalette()
{
    // Unchecking a checked action emits toggled(false), which also hides the palette through
    // showPalette. The explicit hide covers the case where the action is missing or already
    // unchecked.
    if (QAction *a = action(QStringLiteral("字体颜色")))
        a->setChecked(false);
    m_palette->hide();
}

void EditorToolbar::setColor(const QColor &color)
{
    m_undo->group([&] { m_editor->setSelectionColor(color); });
}

void EditorToolbar::paletteSwatch(int number)
{
    m_palette->hide();
    // Swatch number n indexes the palette table at n - 1, so the number must be 1 to 16.
    setColor(qColorOf(paletteColors()[size_t(number - 1)]));
    closePalette();
}

void EditorToolbar::customColor()
{
    m_palette->hide();
    // The dialog opens on CustomColorPreset. A cancel leaves the colour as it was but still
    // releases the button.
    if (const std::optional<QColor> chosen = m_dialogs.chooseColor(qColorOf(CustomColorPreset)))
        setColor(*chosen);
    closePalette();
}

void EditorToolbar::print()
{
    QPrinter printer;
    // The editor prints only when the dialog is accepted, and the dialog is told whether a
    // selection exists.
    if (m_dialogs.preparePrinter(&printer, m_editor->selectionLength() > 0))
        m_editor->printTo(&printer);
}

bool EditorToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // Any press in the text area closes the palette. The event still goes on to the editor.
    if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonPress)
        closePalette();
    return QObject::eventFilter(watched, event);
}

} // namespace lirra::gui

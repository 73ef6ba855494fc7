/*
 * Builds the reader's format menu once, in a fixed order: copy and paste, the styles from
 * readerStyles(), four attribute toggles, then the colour and size sub-menus. Each action's object
 * name is its caption with the ideographic spaces removed, and prepare() and tests look actions up
 * by those names. Every command runs through unlocked(), which lifts the reader's read-only state
 * for the command. popup() refreshes the enabled states before it opens the menu.
 */
#include "gui/repeater/reader_format_menu.h"

#include "core/practice/text_style_tables.h"
#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/text_style_commands.h"

#include <QMenu>

namespace lirra::gui {

namespace {

// Editing commands on a read-only box: the lock is lifted while the command runs, so that the
// box takes formats and pasted text as the editor would.
template <typename F>
void unlocked(RichTextBox *box, F command)
{
    // The lock state is read before it is lifted, and setLocked(true) is called only when the box
    // was locked before.
    const bool locked = box->isLocked();
    box->setReadOnly(false);
    command();
    if (locked)
        box->setLocked(true);
}

} // namespace

ReaderFormatMenu::ReaderFormatMenu(RichTextBox *reader) : QObject(reader), m_reader(reader)
{
    m_menu = new QMenu(reader);
    // The object name and the title are the same menu key.
    m_menu->setObjectName(QStringLiteral("复读框格式化"));
    m_menu->setTitle(QStringLiteral("复读框格式化"));
    auto add = [this](QMenu *menu, const QString &caption, const QString &name, auto command) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        // The outer lambda keeps its own copy of command; the inner [&] lambda lives only for the
        // unlocked() call.
        connect(a, &QAction::triggered, this, [this, command] { unlocked(m_reader, [&] { command(m_reader); }); });
        return a;
    };
    add(m_menu, QStringLiteral("　复　制"), QStringLiteral("复制"), [](RichTextBox *b) { copyPlainText(b); });
    add(m_menu, QStringLiteral("　粘　贴"), QStringLiteral("粘贴"), [](RichTextBox *b) { pastePlainText(b); });
    m_menu->addSeparator();
    for (const TextStyle &style : readerStyles()) {
        add(m_menu, style.caption, QString(style.caption).remove(QChar(0x3000)),
            [style](RichTextBox *b) { applyTextStyle(b, style); });
    }
    m_menu->addSeparator();
    // Here the names are written out in full, each equal to its caption without the ideographic
    // spaces.
    const struct {
        const char16_t *caption;
        const char16_t *name;
        TextAttribute attribute;
    } toggles[] = {{u"　粗　体", u"粗体", TextAttribute::Bold},
                   {u"　斜　体", u"斜体", TextAttribute::Italic},
                   {u"　下划线", u"下划线", TextAttribute::Underline},
                   {u"　删除线", u"删除线", TextAttribute::Strikethrough}};
    for (const auto &t : toggles) {
        // Copied out of the table entry, so the lambda holds the value itself after this
        // constructor's local table is gone.
        const TextAttribute attribute = t.attribute;
        add(m_menu, QString::fromUtf16(t.caption), QString::fromUtf16(t.name),
            [attribute](RichTextBox *b) { toggleAttribute(b, attribute); });
    }
    m_menu->addSeparator();
    QMenu *colours = m_menu->addMenu(QStringLiteral("　颜　色"));
    colours->setObjectName(QStringLiteral("颜色"));
    for (const NamedColor &c : readerColors()) {
        // Copied for the same reason: the lambda keeps the colour value, not a reference to the
        // table.
        const RgbColor color = c.color;
        add(colours, c.caption, QString(c.caption).remove(QChar(0x3000)),
            [color](RichTextBox *b) { b->setSelectionColor(qColorOf(color)); });
    }
    // Size actions use their text as both caption and object name.
    QMenu *sizes = m_menu->addMenu(QStringLiteral("　字　号　　"));
    sizes->setObjectName(QStringLiteral("字号"));
    for (const FontSizeItem &s : readerFontSizes()) {
        const int points = s.points;
        add(sizes, s.text, s.text, [points](RichTextBox *b) { b->setSelectionFontSize(points); });
    }
}

void ReaderFormatMenu::prepare()
{
    // Only a selection of at least one character enables copying; without one, only paste is
    // enabled.
    const bool selection = m_reader->selectionLength() > 0;
    // findChild searches the menu's children by object name, so these lookups depend on the names
    // set in the constructor.
    m_menu->findChild<QAction *>(QStringLiteral("复制"))->setEnabled(selection);
    m_menu->findChild<QAction *>(QStringLiteral("粘贴"))->setEnabled(!selection);
}

void ReaderFormatMenu::popup(const QPoint &globalPosition)
{
    prepare();
    m_menu->popup(globalPosition);
}

} // namespace lirra::gui

/*
 * Commands on a RichTextBox's selection: styling, toggling and plain-text clipboard work.
 * selectionHas reads the box's optional value, in which an empty optional stands for a mixed
 * selection, and toggleAttribute inverts that reading, so a mixed selection gets the attribute
 * set. The clipboard functions go through QApplication's clipboard, and cut reuses copy before
 * replacing the selection with an empty string.
 */
#include "gui/widgets/text_style_commands.h"

#include "gui/widgets/rich_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace lirra::gui {

void applyTextStyle(RichTextBox *box, const TextStyle &style)
{
    // All six attributes are applied, whatever the selection had before.
    box->setSelectionBold(style.bold);
    box->setSelectionColor(qColorOf(style.color));
    box->setSelectionFontSize(style.points);
    box->setSelectionUnderline(style.underline);
    box->setSelectionStrikethrough(style.strikethrough);
    box->setSelectionItalic(style.italic);
}

bool selectionHas(const RichTextBox *box, TextAttribute attribute)
{
    std::optional<bool> value;
    switch (attribute) {
    case TextAttribute::Bold: value = box->selectionBold(); break;
    case TextAttribute::Italic: value = box->selectionItalic(); break;
    case TextAttribute::Underline: value = box->selectionUnderline(); break;
    case TextAttribute::Strikethrough: value = box->selectionStrikethrough(); break;
    }
    // An empty optional (mixed selection) reads as false.
    return value.value_or(false);
}

void toggleAttribute(RichTextBox *box, TextAttribute attribute)
{
    const bool on = !selectionHas(box, attribute);
    switch (attribute) {
    case TextAttribute::Bold: box->setSelectionBold(on); break;
    case TextAttribute::Italic: box->setSelectionItalic(on); break;
    case TextAttribute::Underline: box->setSelectionUnderline(on); break;
    case TextAttribute::Strikethrough: box->setSelectionStrikethrough(on); break;
    }
}

void copyPlainText(const RichTextBox *box)
{
    QClipboard *clipboard = QApplication::clipboard();
    // Clearing first means a copy with no selection leaves the clipboard empty rather than holding
    // older content.
    clipboard->clear();
    if (box->selectionLength() > 0)
        clipboard->setText(box->selectedText());
}

void cutPlainText(RichTextBox *box)
{
    // Returns before copying, so cutting with nothing selected leaves the clipboard as it was.
    if (box->selectionLength() <= 0)
        return;
    copyPlainText(box);
    box->replaceSelection(QString());
}

void pastePlainText(RichTextBox *box)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // With no text on the clipboard, the selection stays as it is.
    if (!data || !data->hasText())
        return;
    box->replaceSelection(data->text());
}

} // namespace lirra::gui

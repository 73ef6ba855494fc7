#pragma once
// Format and clipboard commands on a rich-text box's selection, shared by the repeater's editor
// toolbar and reader menu and by the learner's exercise menu.

#include "core/practice/text_style_tables.h"

#include <QColor>

namespace lirra::gui {

class RichTextBox;

enum class TextAttribute { Bold, Italic, Underline, Strikethrough };

inline QColor qColorOf(const RgbColor &c) { return QColor(c.red, c.green, c.blue); }

// Sets every attribute of the study style on the selection.
void applyTextStyle(RichTextBox *box, const TextStyle &style);
// Sets the attribute when the selection does not have it everywhere (a mixed selection counts as
// not having it), clears it otherwise.
void toggleAttribute(RichTextBox *box, TextAttribute attribute);
// Whether the whole selection has the attribute (false when mixed).
bool selectionHas(const RichTextBox *box, TextAttribute attribute);

// Clipboard as plain text: copy empties the clipboard first and does nothing without a selection;
// paste replaces the selection when the clipboard holds text; cut is copy then delete.
void copyPlainText(const RichTextBox *box);
void cutPlainText(RichTextBox *box);
void pastePlainText(RichTextBox *box);

} // namespace lirra::gui

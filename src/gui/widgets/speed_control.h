#pragma once
// The playback speed's control and keys, the same in every window that plays: a compact combo
// of 0.5× … 2.0× named "语速", and "[" slower, "]" faster, the backslash back to 1.0× wherever
// no text box that takes typing has the focus.

#include <QChar>

class QComboBox;
class QKeyEvent;
class QWidget;

namespace lirra::gui {

// The combo, its items' data the speed in tenths; focus stays where it was when it is used.
QComboBox *newSpeedCombo(QWidget *parent);
// Shows the speed without reporting a choice.
void showSpeed(QComboBox *combo, int tenths);
// The speed key of a key press on `focus` (the widget the key was sent to) ('[', ']' or '\\'), or a null QChar when the key is
// none of them, carries Ctrl/Alt/Meta, or the focus is a text box that takes typing.
QChar speedKeyOf(const QKeyEvent *key, const QWidget *focus);

} // namespace lirra::gui

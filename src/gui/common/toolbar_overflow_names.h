#pragma once

class QWidget;

namespace lirra {

// Gives the overflow button of every tool bar inside window (the "»" a tool bar shows when it is
// too narrow for its buttons) an accessible name, so screen readers can name it too.
void nameToolbarOverflowButtons(QWidget *window);

} // namespace lirra

#pragma once

class QWidget;

namespace lirra {

// Shows a main window maximised. Without a window manager (a bare X server) a maximise request
// is not honoured, so the window is first given the screen's available area.
void showMaximisedWindow(QWidget *window);

} // namespace lirra

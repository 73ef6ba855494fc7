#pragma once

class QWidget;

namespace lirra {

// Shows a main window maximised. Without a window manager (a bare X server) a maximise request
// is not honoured, so the window is first given the screen's available area.
void showMaximisedWindow(QWidget *window);

// Moves window (a dialog about to be shown) to the centre of owner, then as little as needed to
// keep it whole on the owner's screen: a dialog of a window at a screen edge is not cut off.
void centreOnOwner(QWidget *window, const QWidget *owner);

} // namespace lirra

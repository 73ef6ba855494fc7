#pragma once
// The repeater's status line under the text: what the last action did or why it was refused. Beside
// it, hidden, the two lines of the old status panel (the media file and the playing position) that
// follow the controller for whoever reads them.

#include <QObject>

class QMainWindow;
class QWidget;

namespace lirra {
class RepeaterController;
}

namespace lirra::gui {

class RepeaterStatusLine : public QObject {
    Q_OBJECT
public:
    // `client` holds the hidden panel; the status bar is the window's own.
    RepeaterStatusLine(QMainWindow *window, QWidget *client, RepeaterController &controller);
};

} // namespace lirra::gui

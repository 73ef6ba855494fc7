#pragma once
// The repeater's "难句" item: in the library tree's context menu and on F6 anywhere in the window,
// it marks the selected mark node hard or takes the mark away; it is checked while the selected
// node is marked and disabled on a lesson node.

#include "core/common/system_wall_clock.h"
#include "core/repeater/library_hard_marks.h"

#include <QObject>

class QAction;
class QWidget;

namespace lirra {

class RepeaterController;

class HardMarkAction : public QObject {
    Q_OBJECT
public:
    HardMarkAction(RepeaterController &controller, MessageSink &messages, QWidget *tree, QWidget *window);

    QAction *action() const { return m_action; }

private:
    void refresh();

    RepeaterController &m_controller;
    SystemWallClock m_clock;
    LibraryHardMarks m_marks;
    QAction *m_action = nullptr;
};

} // namespace lirra

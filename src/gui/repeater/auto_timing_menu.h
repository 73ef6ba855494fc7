#pragma once
// "自动对时" in the repeater's menus: the action and its undo, enabled while a lesson with its
// sound is shown, and the wait window of a run. The work is AutoTiming's, on a thread of this
// object's own: a run still going when the window closes is cancelled and waited for here.

#include "core/common/thread_pool_runner.h"
#include "core/repeater/auto_timing.h"

#include <QObject>

class QAction;
class QMenu;

namespace lirra::gui {

class AutoTimingDialog;

class AutoTimingMenu : public QObject {
    Q_OBJECT
public:
    struct Backends {
        AutoTiming::VoiceFactory voice;
        AutoTiming::RecordingOpener recording;
        RealSpectrumFactory spectrum;
    };
    // menus: where the two actions go (each gets its own pair, named "自动对时" and "撤销自动对时").
    AutoTimingMenu(RepeaterController &controller, MessageSink &messages, Backends backends,
                   const QList<QMenu *> &menus, QWidget *window);
    ~AutoTimingMenu() override;

    AutoTiming &timing() { return m_timing; }

private:
    void updateActions();

    ThreadPoolRunner m_runner;
    AutoTiming m_timing;
    AutoTimingDialog *m_dialog;
    QList<QAction *> m_start, m_undo;
};

} // namespace lirra::gui

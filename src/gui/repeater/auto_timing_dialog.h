#pragma once
// The wait window of "自动对时": a progress bar and a button that cancels the run, modal to the
// repeater window while the run lasts. It closes only when the run ends; Escape and the close
// button cancel, as the button does.

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace lirra {
class AutoTiming;
}

namespace lirra::gui {

class AutoTimingDialog : public QDialog {
    Q_OBJECT
public:
    AutoTimingDialog(AutoTiming &timing, QWidget *parent);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void runningChanged(bool running);
    void cancelRun();

    AutoTiming &m_timing;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_finishing = false;
};

} // namespace lirra::gui

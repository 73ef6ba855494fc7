#pragma once
// The wait window (form name "Waitfo") shown while a lesson's sound is decoded: a fixed dialog
// without minimise or maximise buttons and outside the taskbar, centred on the screen, modal to
// the repeater window (a disabled parent would disable it too), with a progress bar.

#include <QDialog>

class QProgressBar;

namespace lirra::gui {

class WaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget *parent);

    // Shows the window at 0 % (once; a second call while shown only resets the bar).
    void start();
    void setProgress(double fraction);
    void finish();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QProgressBar *m_progress = nullptr;
    bool m_finishing = false;
};

} // namespace lirra::gui

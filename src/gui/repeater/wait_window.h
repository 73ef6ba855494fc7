#pragma once
// The wait window (form name "Waitfo") shown while a lesson's sound is decoded: a fixed dialog
// without minimise or maximise buttons and outside the taskbar, centred on the screen, above the
// repeater window, with a progress bar and 取消. It is not modal: the repeater window disables its
// own controls meanwhile, and a close of the repeater window still arrives (it cancels first).
// 取消, Escape and the window's close all ask for the decoding to be cancelled.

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

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QProgressBar *m_progress = nullptr;
    bool m_finishing = false;
};

} // namespace lirra::gui

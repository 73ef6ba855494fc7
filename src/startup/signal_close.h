#pragma once
// What a termination signal does to the program: the main window closes as its close button
// closes it (every save of its close runs), then every event loop ends, a modal dialog's too.
// A signal that comes while the window is still being made (a message box of its load may be
// open) ends that dialog; the window is closed as soon as it is there.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lirra {

class TerminationSignals;

class SignalClose : public QObject {
    Q_OBJECT
public:
    explicit SignalClose(TerminationSignals &termination, QObject *parent = nullptr);

    // The window a signal closes. False when a signal came already: the window has been closed
    // now and the program should end instead of running its event loop.
    bool attach(QWidget *window);
    bool signalled() const { return m_signalled; }

private:
    void onSignal();

    QPointer<QWidget> m_window;
    bool m_signalled = false;
};

} // namespace lirra

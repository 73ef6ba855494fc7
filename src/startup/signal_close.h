#pragma once
// What a termination signal does to the program: the main window closes as its close button
// closes it (every save of its close runs), then every event loop ends, a modal dialog's too.
// A signal that comes while the window is still being made ends the message boxes of its load,
// this one and any that follow; the window is closed as soon as it is there.
//
// The saves are done once the window has closed; what remains is tearing the media libraries
// down, which must not keep a logging-out desktop waiting. With a teardown limit, the process
// ends by itself that long after the close, with status 0, wherever the teardown stands.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace lirra {

class TerminationSignals;

class SignalClose : public QObject {
    Q_OBJECT
public:
    // teardownLimit 0: no limit (tests, which go on living after the close).
    explicit SignalClose(TerminationSignals &termination, std::chrono::milliseconds teardownLimit = {},
                         QObject *parent = nullptr);

    // The window a signal closes. False when a signal came already: the window has been closed
    // now and the program should end instead of running its event loop.
    bool attach(QWidget *window);
    bool signalled() const { return m_signalled; }

private:
    void onSignal();
    void closeModalDialogs();
    void closeWindow();

    std::chrono::milliseconds m_teardownLimit;
    QPointer<QWidget> m_window;
    QTimer m_modalSweep; // while the window is being made after a signal
    bool m_signalled = false;
};

} // namespace lirra

#pragma once
// SIGTERM (the desktop logging out), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal
// closed) reach the program as a Qt signal on the window thread, so that the window's own close
// runs: the same orderly close as its close button, with every save it makes.
//
// The handlers only write the signal's number into a pipe (all a signal handler may safely do);
// a socket notifier reads it in the event loop. After the first signal the default actions are
// back, so a second one ends a close that hangs at once.

#include <QObject>

class QSocketNotifier;

namespace lirra {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; there is one per process (handlers are process-wide). Make it before
    // any library that installs its own handlers where none is installed (SDL does).
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts the default actions back.
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void onReadable();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace lirra

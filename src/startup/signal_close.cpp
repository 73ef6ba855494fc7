#include "startup/signal_close.h"

#include "startup/termination_signals.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>
#include <thread>

namespace lirra {

SignalClose::SignalClose(TerminationSignals &termination, std::chrono::milliseconds teardownLimit, QObject *parent)
    : QObject(parent), m_teardownLimit(teardownLimit)
{
    // Often enough that a message box of the load is gone before anyone could read it.
    m_modalSweep.setInterval(20);
    connect(&m_modalSweep, &QTimer::timeout, this, &SignalClose::closeModalDialogs);
    connect(&termination, &TerminationSignals::received, this, &SignalClose::onSignal);
}

bool SignalClose::attach(QWidget *window)
{
    m_window = window;
    m_modalSweep.stop();
    if (!m_signalled)
        return true;
    closeWindow();
    return false;
}

void SignalClose::onSignal()
{
    m_signalled = true;
    closeModalDialogs();
    if (m_window)
        closeWindow();
    else
        m_modalSweep.start();
    QCoreApplication::quit();
}

void SignalClose::closeModalDialogs()
{
    // A modal dialog (the mixer's message box of a window's load, a file dialog) ends first:
    // its own event loop would otherwise hold the close, and quit only ends the main loop.
    // A dialog is rejected: a question then gets its cautious answer (no), and a message box
    // without an escape button, which ignores a close, ends all the same.
    QWidget *previous = nullptr;
    for (int guard = 0; guard < 16; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_window || modal == previous)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        previous = modal;
    }
}

void SignalClose::closeWindow()
{
    m_window->close();
    if (m_teardownLimit.count() <= 0)
        return;
    // Everything worth keeping is saved now. _Exit runs no destructor and no exit handler, so a
    // media library stuck in its shutdown cannot hold the process either.
    std::thread([limit = m_teardownLimit] {
        std::this_thread::sleep_for(limit);
        std::_Exit(0);
    }).detach();
}

} // namespace lirra

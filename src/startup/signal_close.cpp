#include "startup/signal_close.h"

#include "startup/termination_signals.h"

#include <QCoreApplication>

namespace lirra {

SignalClose::SignalClose(TerminationSignals &termination, QObject *parent) : QObject(parent)
{
    connect(&termination, &TerminationSignals::received, this, &SignalClose::onSignal);
}

bool SignalClose::attach(QWidget *window)
{
    m_window = window;
    if (!m_signalled)
        return true;
    if (m_window)
        m_window->close();
    return false;
}

void SignalClose::onSignal()
{
    m_signalled = true;
    if (m_window)
        m_window->close();
    QCoreApplication::quit();
}

} // namespace lirra

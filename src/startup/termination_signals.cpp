/*
 * Signal handlers turn SIGTERM, SIGINT and SIGHUP into one byte written to a nonblocking socket
 * pair. A QSocketNotifier on the read end then calls onReadable in the event loop, which restores
 * the default actions, stops the notifier and emits received with the number. The handler and at
 * most one live object share the global write end, so an object made while another lives installs
 * nothing.
 */
#include "startup/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lirra {

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe, for the handler; -1 while no TerminationSignals lives.
volatile sig_atomic_t g_writeEnd = -1;

void onSignal(int number)
{
    // The handler may interrupt code between a failing call and its errno check, so errno is put
    // back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (g_writeEnd >= 0)
        [[maybe_unused]] const auto written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Handled)
        sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (g_writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_pipe) != 0)
        return;
    // A full pipe must never block the handler; the first byte is all that matters.
    ::fcntl(m_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(m_pipe[1], F_SETFL, O_NONBLOCK);
    // Set before the handlers go in, so a signal arriving at once already finds the pipe.
    g_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);
    setHandler(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The defaults go back before the write end is cleared and closed, so no handler writes to a
    // closed descriptor.
    setHandler(SIG_DFL);
    g_writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::onReadable()
{
    unsigned char byte = 0;
    if (::read(m_pipe[0], &byte, 1) != 1)
        return;
    setHandler(SIG_DFL);
    m_notifier->setEnabled(false);
    emit received(byte);
}

} // namespace lirra

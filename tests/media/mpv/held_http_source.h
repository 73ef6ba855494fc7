#pragma once
// A web address on this machine whose server takes the connection and answers nothing until
// refuse(): a player that opens it is held in the middle of its opening for as long as the test
// wants. Whether the player is still waiting is read from the connection itself, not from a clock.

#include <QString>
#include <QTest>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lirra::test {

class HeldHttpSource {
public:
    HeldHttpSource()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_listener, 4) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~HeldHttpSource()
    {
        if (m_client >= 0)
            ::close(m_client);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    HeldHttpSource(const HeldHttpSource &) = delete;
    HeldHttpSource &operator=(const HeldHttpSource &) = delete;

    bool isListening() const { return m_port != 0; }

    QString url(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name);
    }

    // Whether a client has connected within the limit; the connection stays unanswered. Events
    // are handled meanwhile, as the player needs them to go on.
    bool waitForClient(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([this] {
            if (m_client < 0) {
                pollfd listener{m_listener, POLLIN, 0};
                if (::poll(&listener, 1, 0) == 1)
                    m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            }
            return m_client >= 0;
        }, timeoutMs);
    }

    // Whether the client still keeps the connection open, waiting for an answer: what it has sent
    // so far is read, and a client that gave up has closed its side by then.
    bool clientIsWaiting()
    {
        if (m_client < 0)
            return false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // Answers "404 Not Found" and closes the connection: the opening fails.
    void refuse()
    {
        if (m_client < 0)
            return;
        static const char answer[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(m_client, answer, sizeof answer - 1, MSG_NOSIGNAL);
        ::shutdown(m_client, SHUT_WR);
        ::close(m_client);
        m_client = -1;
    }

private:
    int m_listener = -1;
    int m_client = -1;
    quint16 m_port = 0;
};

} // namespace lirra::test

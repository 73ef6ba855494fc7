/*
 * Runs the local-socket exchange between a running learner and a second start. The listening side
 * reads one line per connection. Only the exact "show\n" gets "shown\n" back and raises
 * showRequested, and every connection is dropped after that first line. The asking side connects,
 * sends and waits, with all three waits sharing one timeoutMs budget.
 */
#include "startup/instance_channel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>

namespace lirra {

namespace {
// Both messages end in a newline because each side reads them with canReadLine and readLine.
const QByteArray Request = QByteArrayLiteral("show\n");
const QByteArray Reply = QByteArrayLiteral("shown\n");
} // namespace

QString InstanceChannel::socketPath(const QString &lockFolder)
{
    return QDir(lockFolder).filePath(QStringLiteral("learner.socket"));
}

InstanceChannel::InstanceChannel(QObject *parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() { close(); }

bool InstanceChannel::listen(const QString &path)
{
    close();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the learner's lock: a socket file left at path belongs to no one.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                // readLine(64) caps what is read. Any other line is disconnected without a reply.
                const bool show = socket->readLine(64) == Request;
                if (show)
                    socket->write(Reply);
                // The reply is queued before disconnecting and before the signal. The socket
                // deletes itself once disconnected.
                socket->disconnectFromServer();
                if (show)
                    emit showRequested();
            });
        }
    });
    return true;
}

void InstanceChannel::close()
{
    delete m_server;
    m_server = nullptr;
}

InstanceChannel::Answer InstanceChannel::askToShow(const QString &path, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return socket.error() == QLocalSocket::SocketTimeoutError ? Answer::NoAnswer : Answer::NoListener;
    socket.write(Request);
    // Each wait gets what remains of timeoutMs, clamped at 0, so the whole call stays within
    // timeoutMs.
    if (!socket.waitForBytesWritten(int(std::max<qint64>(0, timeoutMs - elapsed.elapsed()))))
        return Answer::NoAnswer;
    // Loops because a readyRead may bring only part of the line.
    while (!socket.canReadLine()) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return Answer::NoAnswer;
    }
    return socket.readLine(64) == Reply ? Answer::Shown : Answer::NoAnswer;
}

} // namespace lirra

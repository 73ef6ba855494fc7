#include "core/common/instance_guard.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lirra {

InstanceGuard::InstanceGuard(QString lockFolder) : m_folder(std::move(lockFolder)) {}

InstanceGuard::~InstanceGuard() { release(); }

int InstanceGuard::openLockFile(const char *name) const
{
    QDir().mkpath(m_folder);
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(QString::fromLatin1(name)));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

bool InstanceGuard::registerInstance()
{
    if (m_instanceFd >= 0)
        return true;
    const int fd = openLockFile("instances.lock");
    if (fd < 0)
        return false;
    // Blocks at most for the instant a sole start converts its exclusive lock to a shared one.
    while (::flock(fd, LOCK_SH) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return false;
        }
    }
    m_instanceFd = fd;
    return true;
}

bool InstanceGuard::registerSoleInstance()
{
    if (m_soleFd >= 0)
        return true;
    release();
    const int sole = openLockFile("sole.lock");
    if (sole < 0)
        return true; // cannot tell: the start goes on rather than refusing every start
    if (::flock(sole, LOCK_EX | LOCK_NB) != 0) {
        ::close(sole);
        return false;
    }
    const int instances = openLockFile("instances.lock");
    if (instances < 0) {
        m_soleFd = sole;
        return true;
    }
    if (::flock(instances, LOCK_EX | LOCK_NB) != 0) {
        ::close(instances);
        ::close(sole);
        return false;
    }
    // Other sole starts are kept out by sole.lock while the lock turns shared, so the
    // conversion (not atomic for flock) cannot let a second sole instance through.
    ::flock(instances, LOCK_SH);
    m_soleFd = sole;
    m_instanceFd = instances;
    return true;
}

bool InstanceGuard::isLockHeld(const char *name) const
{
    const int fd = openLockFile(name);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // also drops the probe's lock
    return !free;
}

bool InstanceGuard::anyInstanceRuns() const
{
    return isLockHeld("sole.lock") || isLockHeld("instances.lock");
}

bool InstanceGuard::soleInstanceRuns() const
{
    return m_soleFd < 0 && isLockHeld("sole.lock");
}

void InstanceGuard::release()
{
    if (m_instanceFd >= 0)
        ::close(m_instanceFd);
    if (m_soleFd >= 0)
        ::close(m_soleFd);
    m_instanceFd = -1;
    m_soleFd = -1;
}

} // namespace lirra

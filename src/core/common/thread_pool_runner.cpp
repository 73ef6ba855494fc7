#include "core/common/thread_pool_runner.h"

namespace lirra {

ThreadPoolRunner::ThreadPoolRunner(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

ThreadPoolRunner::~ThreadPoolRunner()
{
    m_pool.waitForDone();
}

void ThreadPoolRunner::run(std::function<void()> work, std::function<void()> done)
{
    // The queued call goes to this object, so it is dropped with it; the pool is waited for
    // before this object dies, so the post never reaches a dead object.
    m_pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
    });
}

} // namespace lirra

#pragma once
// Shared between the thread that may cancel a job and the thread running it. Once cancel() has
// returned, a job that commits through commitUnlessCancelled() can no longer commit.

#include <atomic>
#include <mutex>

namespace lirra::media {

class CancelToken {
public:
    void cancel()
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // Runs commit() unless cancelled; cancel() waits for a running commit to end, so commit()
    // should be short (a rename, not a wait for the disk).
    template<typename Commit>
    bool commitUnlessCancelled(Commit &&commit)
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return false;
        return commit();
    }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_cancelled{false};
};

} // namespace lirra::media

#pragma once
// Runs long work away from the user-interface thread. work runs on some other thread; done runs
// afterwards on the thread that called run(), from its event loop. Tests replace it with a runner
// that runs both at once or on demand.

#include <functional>

namespace lirra {

class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

} // namespace lirra

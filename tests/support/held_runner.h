#pragma once
// A BackgroundRunner that keeps each piece of work and its completion until the test runs them,
// in order, on the test's own thread.

#include "core/common/background_runner.h"

#include <QList>

#include <utility>

namespace lirra::test {

struct HeldRunner : BackgroundRunner {
    QList<std::pair<std::function<void()>, std::function<void()>>> held;
    void run(std::function<void()> work, std::function<void()> done) override { held.append({work, done}); }
    void runAll()
    {
        for (const auto &[work, done] : std::exchange(held, {})) {
            work();
            done();
        }
    }
};

} // namespace lirra::test

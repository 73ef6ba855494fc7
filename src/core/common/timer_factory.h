#pragma once
// Makes the timers of a state machine; tests pass a factory of manual timers.

#include "core/common/timer.h"

#include <memory>

namespace lirra {

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> createTimer() = 0;
};

} // namespace lirra

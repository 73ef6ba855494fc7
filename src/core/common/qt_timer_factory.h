#pragma once
// Makes QtTimer instances: the timer factory of the running program.

#include "core/common/qt_timer.h"
#include "core/common/timer_factory.h"

namespace lirra {

class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<QtTimer>(); }
};

} // namespace lirra

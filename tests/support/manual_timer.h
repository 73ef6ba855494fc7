#pragma once
// One-shot timers that fire only when the test says so.

#include "core/common/timer_factory.h"

#include <QList>

namespace lirra::test {

class ManualTimer : public Timer {
public:
    void setInterval(int intervalMs) override { m_intervalMs = intervalMs; }
    int interval() const override { return m_intervalMs; }
    void start() override { m_active = true; ++starts; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // Fires when armed, as the interval's end would; returns whether it fired.
    bool fire()
    {
        if (!m_active)
            return false;
        m_active = false;
        emit timeout();
        return true;
    }

    int starts = 0;

private:
    int m_intervalMs = 0;
    bool m_active = false;
};

// Keeps the timers it made, in creation order, for the test to fire.
class ManualTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override
    {
        auto timer = std::make_unique<ManualTimer>();
        timers.append(timer.get());
        return timer;
    }
    QList<ManualTimer *> timers;
};

} // namespace lirra::test

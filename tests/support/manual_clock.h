#pragma once
#include "core/common/clock.h"

namespace lirra::test {

// A clock that moves only when the test says so.
class ManualClock : public Clock {
public:
    qint64 nowMs() const override { return m_nowMs; }
    void advanceMs(qint64 ms) { m_nowMs += ms; }

private:
    qint64 m_nowMs = 0;
};

} // namespace lirra::test

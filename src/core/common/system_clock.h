#pragma once
// The running program's monotonic clock.

#include "core/common/clock.h"

#include <QElapsedTimer>

namespace lirra {

class SystemClock : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    qint64 nowMs() const override { return m_elapsed.elapsed(); }

private:
    QElapsedTimer m_elapsed;
};

} // namespace lirra

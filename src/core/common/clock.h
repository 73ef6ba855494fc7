#pragma once
// Time source for state machines, so tests drive them with a manual clock.

#include <QtGlobal>

namespace lirra {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual qint64 nowMs() const = 0;
};

} // namespace lirra

#pragma once
// The local date and time, a port so tests set "now" by hand. Unlike the monotonic Clock it can
// say whether now lies after a given date and time.

#include <QDateTime>

namespace lirra {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace lirra

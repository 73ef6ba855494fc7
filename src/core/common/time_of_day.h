#pragma once
// The wall-clock time of day, a port so tests fix it.

#include <QTime>

namespace lirra {

class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    virtual QTime now() const = 0;
};

} // namespace lirra

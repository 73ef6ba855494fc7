#pragma once
#include "core/common/time_of_day.h"

namespace lirra::test {

// A time of day that stands still.
class FixedTimeOfDay : public TimeOfDay {
public:
    QTime now() const override { return time; }
    QTime time{9, 30, 5};
};

} // namespace lirra::test

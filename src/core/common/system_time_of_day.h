#pragma once
// The running program's time of day.

#include "core/common/time_of_day.h"

namespace lirra {

class SystemTimeOfDay : public TimeOfDay {
public:
    QTime now() const override { return QTime::currentTime(); }
};

} // namespace lirra

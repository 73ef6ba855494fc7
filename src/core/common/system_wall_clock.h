#pragma once
#include "core/common/wall_clock.h"

namespace lirra {

// The system's local date and time, to the second (the recorder shows and compares whole seconds).
class SystemWallClock : public WallClock {
public:
    QDateTime now() const override
    {
        QDateTime t = QDateTime::currentDateTime();
        return t.addMSecs(-t.time().msec());
    }
};

} // namespace lirra

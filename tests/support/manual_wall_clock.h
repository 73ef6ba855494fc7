#pragma once
#include "core/common/wall_clock.h"

namespace lirra::test {

// A local date and time that moves only when a test sets it.
class ManualWallClock : public WallClock {
public:
    QDateTime now() const override { return time; }
    void advanceSecs(qint64 secs) { time = time.addSecs(secs); }
    QDateTime time{QDate(2026, 3, 14), QTime(9, 0, 0)};
};

} // namespace lirra::test

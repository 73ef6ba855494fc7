#pragma once
// The one-shot timer port on a QTimer of the owning thread's event loop.

#include "core/common/timer.h"

class QTimer;

namespace lirra {

class QtTimer : public Timer {
    Q_OBJECT
public:
    explicit QtTimer(QObject *parent = nullptr);

    void setInterval(int intervalMs) override;
    int interval() const override;
    void start() override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer *m_timer;
};

} // namespace lirra

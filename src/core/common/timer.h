#pragma once
// A one-shot timer port, so state machines can be driven by tests without waiting: start() arms
// it for interval() milliseconds (re-arming restarts the wait), timeout() comes once, after which
// it is no longer active. Events arrive on the thread that owns the timer.

#include <QObject>

namespace lirra {

class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setInterval(int intervalMs) = 0;
    virtual int interval() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

} // namespace lirra

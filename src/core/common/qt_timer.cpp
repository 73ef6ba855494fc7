#include "core/common/qt_timer.h"

#include <QTimer>

namespace lirra {

QtTimer::QtTimer(QObject *parent) : Timer(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // Pauses of up to 90 s must not drift by the coarse timer's 5 %.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Timer::timeout);
}

void QtTimer::setInterval(int intervalMs) { m_timer->setInterval(intervalMs); }
int QtTimer::interval() const { return m_timer->interval(); }
void QtTimer::start() { m_timer->start(); }
void QtTimer::stop() { m_timer->stop(); }
bool QtTimer::isActive() const { return m_timer->isActive(); }

} // namespace lirra

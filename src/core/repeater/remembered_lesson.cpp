/*
 * Keeps the shown lesson as a 1-based string and writes it to the "realindex" setting only when
 * the rest timer fires or flush is called.
 */
#include "core/repeater/remembered_lesson.h"

#include "core/repeater/repeater_settings.h"

namespace lirra {

RememberedLesson::RememberedLesson(const SettingsStore &settings, TimerFactory &timers)
    : m_settings(settings), m_rest(timers.createTimer())
{
    m_rest->setInterval(RestMs);
    QObject::connect(m_rest.get(), &Timer::timeout, m_rest.get(), [this] { flush(); });
}

void RememberedLesson::remember(qsizetype lesson)
{
    const QString index = QString::number(lesson + 1);
    if (index == m_remembered)
        return;
    m_remembered = index;
    m_rest->start();
}

void RememberedLesson::flush()
{
    m_rest->stop();
    // Nothing is written before the first remember, or when the setting already holds this value.
    if (m_remembered.isEmpty() || m_remembered == m_written)
        return;
    m_written = m_remembered;
    saveRepeaterSetting(m_settings, QStringLiteral("realindex"), m_remembered);
}

} // namespace lirra

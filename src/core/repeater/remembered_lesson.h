#pragma once
// The lesson the repeater shows, remembered in the settings ("realindex", 1-based) so that the
// next start opens it, also after the program was killed. Writing the settings file syncs it to
// the disk, which costs more than showing a node: a change is written once the selection has
// rested for RestMs, or at the next flush (every save of the library, another library, unload),
// never at every arrow key.

#include "core/common/settings_store.h"
#include "core/common/timer_factory.h"

#include <memory>

namespace lirra {

class RememberedLesson {
public:
    static constexpr int RestMs = 1000;

    RememberedLesson(const SettingsStore &settings, TimerFactory &timers);

    // `lesson` is a 0-based record position; the setting holds it 1-based.
    void remember(qsizetype lesson);
    // Writes the remembered lesson now when it differs from what was written last.
    void flush();

private:
    const SettingsStore &m_settings;
    std::unique_ptr<Timer> m_rest;
    QString m_remembered; // 1-based index of the lesson shown last
    QString m_written;    // the value last written to the settings
};

} // namespace lirra

#pragma once
// The repeater's start-up settings (application "mirlet", section "Startup"): the library
// ("reallrt"), the lesson shown last ("realindex"), the speed and the snapping switch.

#include "core/common/settings_store.h"

namespace lirra {

inline QString repeaterSetting(const SettingsStore &settings, const QString &key, const QString &fallback = {})
{
    return settings.get(QStringLiteral("mirlet"), QStringLiteral("Startup"), key, fallback);
}

inline void saveRepeaterSetting(const SettingsStore &settings, const QString &key, const QString &value)
{
    settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), key, value);
}

} // namespace lirra

/*
 * Speeds are kept as whole tenths of the normal rate and forced into 5..20 by clampedSpeedTenths,
 * which every other function here goes through. A speed can come in as a double, as one key step,
 * or as the stored text, and it goes back out as text.
 */
#include "core/media/playback_speed.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace lirra {

int clampedSpeedTenths(int tenths)
{
    return std::clamp(tenths, SlowestSpeedTenths, FastestSpeedTenths);
}

int speedTenthsOf(double speed)
{
    // NaN and infinities would give lround an undefined result, so they fall back to the normal
    // speed.
    if (!std::isfinite(speed))
        return NormalSpeedTenths;
    // The clamp to 0..100 keeps the product in int range. The rounding then picks the step, so
    // 1.25 gives 12.5 and rounds to 13.
    return clampedSpeedTenths(int(std::lround(std::clamp(speed, 0.0, 100.0) * 10.0)));
}

int slowerSpeedTenths(int tenths)
{
    // The input is clamped first, so an out-of-range 30 becomes 20 and then steps to 19.
    return clampedSpeedTenths(clampedSpeedTenths(tenths) - 1);
}

int fasterSpeedTenths(int tenths)
{
    return clampedSpeedTenths(clampedSpeedTenths(tenths) + 1);
}

std::optional<int> speedTenthsAfterKey(int tenths, QChar key)
{
    if (key == QLatin1Char('['))
        return slowerSpeedTenths(tenths);
    if (key == QLatin1Char(']'))
        return fasterSpeedTenths(tenths);
    if (key == QLatin1Char('\\'))
        return NormalSpeedTenths;
    return std::nullopt;
}

QString speedCaption(int tenths)
{
    return speedSetting(tenths) + QStringLiteral("×");
}

QString speedSetting(int tenths)
{
    tenths = clampedSpeedTenths(tenths);
    // The input is clamped before formatting, so no negative digits appear: 7 gives "0.7" and 20
    // gives "2.0".
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

int speedTenthsFromSetting(const QString &text)
{
    bool ok = false;
    // The C locale always reads a dot as the decimal point, whatever the user's locale. A value
    // such as "3" still parses and is clamped to 20.
    const double speed = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? speedTenthsOf(speed) : NormalSpeedTenths;
}

} // namespace lirra

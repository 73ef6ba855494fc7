#pragma once
// Playback speed of the players: 0.5 to 2.0 in steps of 0.1, the pitch kept. Speeds are handled as
// whole tenths so that stepping and storing never drift; 10 tenths is the normal speed.

#include <QString>

#include <optional>

namespace lirra {

constexpr int SlowestSpeedTenths = 5;
constexpr int FastestSpeedTenths = 20;
constexpr int NormalSpeedTenths = 10;

// The nearest step inside the range.
int clampedSpeedTenths(int tenths);
int speedTenthsOf(double speed);
constexpr double speedOfTenths(int tenths) { return tenths / 10.0; }

// One step slower / faster, staying inside the range.
int slowerSpeedTenths(int tenths);
int fasterSpeedTenths(int tenths);

// The speed after a speed key: "[" one step slower, "]" one step faster, a backslash the normal
// speed; nullopt for any other key.
std::optional<int> speedTenthsAfterKey(int tenths, QChar key);

// "0.5×" … "2.0×", as the speed control lists them.
QString speedCaption(int tenths);

// The stored form ("0.7") and back; anything unreadable is the normal speed.
QString speedSetting(int tenths);
int speedTenthsFromSetting(const QString &text);

} // namespace lirra

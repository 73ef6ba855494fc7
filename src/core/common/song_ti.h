#pragma once
// The font family every Chinese text of the program is set in, and the one lesson texts name.
// On this platform start-up substitutes the installed CJK serif face for it.

#include <QString>

namespace lirra {

inline const QString SongTi = QStringLiteral("宋体");

} // namespace lirra

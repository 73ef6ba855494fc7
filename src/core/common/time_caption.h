#pragma once
// Time captions "mmm:sst": whole minutes (at least three digits), a colon, and the tenths of a
// second within the minute (000..599). Stored sentence and mark times are tenths of a second;
// media positions are milliseconds.

#include <QString>
#include <QStringView>
#include <optional>

namespace lirra {

// Caption of a time in tenths. Each part is padded to three digits; four or more minute digits
// are kept whole ("1000:000"). Negative input is clamped to 0.
QString captionFromTenths(qint64 tenths);

// Tenths of a caption: minutes before the colon (three digits or more), tenths after it.
// nullopt when the text is not of that form or its tenths part is 600 or more.
std::optional<qint64> tenthsFromCaption(QStringView caption);

// Milliseconds of a caption (tenths × 100); nullopt like tenthsFromCaption.
std::optional<qint64> msFromCaption(QStringView caption);

constexpr qint64 msFromTenths(qint64 tenths) { return tenths * 100; }

// Milliseconds to tenths: divide by 100, a half goes to the even neighbour (50 ms → 0, 150 ms → 2).
qint64 tenthsFromMs(qint64 positionMs);

// The value of a text of one to fifteen decimal digits (no sign, no spaces); nullopt otherwise.
std::optional<qint64> digitsValue(QStringView text);

// The nine characters of a mark in lesson text: "【" + caption + "】".
QString markText(const QString &caption);

} // namespace lirra

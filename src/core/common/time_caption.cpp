/*
 * Converts between tenths of a second, milliseconds and "mmm:sst" captions. Parsing goes through
 * digitsValue, and msFromCaption builds on tenthsFromCaption.
 */
#include "core/common/time_caption.h"

namespace lirra {

namespace {
QString pad3(qint64 value)
{
    return QString::number(value).rightJustified(3, QLatin1Char('0'));
}
} // namespace

std::optional<qint64> digitsValue(QStringView text)
{
    // At most fifteen digits keeps the value below 10^15, so the accumulation cannot overflow
    // qint64.
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString captionFromTenths(qint64 tenths)
{
    if (tenths < 0)
        tenths = 0;
    // 6015 tenths gives 10 minutes and 15 tenths, "010:015"; 600000 gives "1000:000".
    return pad3(tenths / 600) + QLatin1Char(':') + pad3(tenths % 600);
}

std::optional<qint64> tenthsFromCaption(QStringView caption)
{
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    // The colon must follow at least three minute digits and be followed by exactly three.
    if (colon < 3 || caption.size() - colon - 1 != 3)
        return std::nullopt;
    const auto minutes = digitsValue(caption.left(colon));
    const auto withinMinute = digitsValue(caption.mid(colon + 1));
    if (!minutes || !withinMinute || *withinMinute >= 600)
        return std::nullopt;
    return *minutes * 600 + *withinMinute;
}

std::optional<qint64> msFromCaption(QStringView caption)
{
    const auto tenths = tenthsFromCaption(caption);
    if (!tenths)
        return std::nullopt;
    return msFromTenths(*tenths);
}

qint64 tenthsFromMs(qint64 positionMs)
{
    // Floor division so that negative positions round the same way as positive ones.
    qint64 quotient = positionMs / 100;
    qint64 remainder = positionMs % 100;
    if (remainder < 0) {
        remainder += 100;
        --quotient;
    }
    // Ties round to the even quotient: 150 gives q 1, r 50, odd, so 2. -150 gives q -1, r -50,
    // which becomes r 50, q -2, even, so it stays -2.
    if (remainder > 50 || (remainder == 50 && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

QString markText(const QString &caption)
{
    return QStringLiteral("【") + caption + QStringLiteral("】");
}

} // namespace lirra

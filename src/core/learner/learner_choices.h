#pragma once
// The lists of the learner's option controls and how a stored value is taken from them.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace lirra {

// 初学 and 复习: plays per sentence asked by the plan.
inline QStringList planCountChoices()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("10")};
}

// Plays of each sentence in a row.
inline QStringList playsPerSentenceChoices()
{
    return planCountChoices() + QStringList{QStringLiteral("15"), QStringLiteral("20"),
                                            QStringLiteral("30"), QStringLiteral("50")};
}

// Pause between plays, in seconds.
inline QStringList pauseChoices()
{
    return {QStringLiteral("0"), QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"),
            QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"), QStringLiteral("5"),
            QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("90")};
}

// The stored value when it is one of the choices, else the default.
inline QString choiceOrDefault(const QString &stored, const QStringList &choices, const QString &defaultValue)
{
    return choices.contains(stored) ? stored : defaultValue;
}

// A whole number of decimal digits only; nullopt for anything else (empty, signs, blanks).
inline std::optional<qint64> wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), std::numeric_limits<qint32>::max());
    }
    return value;
}

// A check box as the settings store it.
inline QString oneOrZero(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace lirra

#pragma once
// The lists of the learner's option controls and how a stored value is taken from them.

#include <QString>
#include <QStringList>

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

} // namespace lirra

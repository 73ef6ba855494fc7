/*
 * Picks the suffix of Qt's own translation catalogue from the language environment variables.
 * First it finds the locale gettext would use, from LC_ALL, LC_MESSAGES or LANG in that order.
 * LANGUAGE's first entry overrides it only when that locale is set and not plain C or POSIX. The
 * chosen name is then matched without regard to case against Chinese and sorted into Traditional
 * or Simplified.
 */
#include "core/desktop/qt_translation_choice.h"

namespace lirra {

namespace {

bool isPlainLocale(const QString &name)
{
    // Drops the codeset and modifier before comparing: "C.UTF-8" and "POSIX@x" become "C" and
    // "POSIX".
    const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return base == QLatin1String("C") || base == QLatin1String("POSIX");
}

} // namespace

QString qtTranslationLocale(const LanguageEnvironment &environment)
{
    // gettext ignores LANGUAGE while the locale itself is the plain C locale.
    const QString locale = !environment.lcAll.isEmpty()        ? environment.lcAll
                           : !environment.lcMessages.isEmpty() ? environment.lcMessages
                                                               : environment.lang;
    QString chosen;
    const QString firstLanguage = environment.language.section(QLatin1Char(':'), 0, 0).trimmed();
    if (!firstLanguage.isEmpty() && !locale.isEmpty() && !isPlainLocale(locale))
        chosen = firstLanguage;
    else if (!locale.isEmpty() && !isPlainLocale(locale))
        chosen = locale;
    // With no usable language at all, Simplified Chinese is loaded.
    if (chosen.isEmpty())
        return QStringLiteral("zh_CN");

    const QString lower = chosen.toLower();
    if (!(lower == QLatin1String("zh") || lower.startsWith(QLatin1String("zh_"))
          || lower.startsWith(QLatin1String("zh-")) || lower.startsWith(QLatin1String("zh."))
          || lower.startsWith(QLatin1String("zh@"))))
        return {};
    // Characters 3 and 4 are the region after "zh_" or "zh-". For example, "zh_tw.utf-8" gives
    // "tw", and "zh-hant" is caught by the "hant" test.
    const QString region = lower.mid(3, 2);
    if (region == QLatin1String("tw") || region == QLatin1String("hk") || region == QLatin1String("mo")
        || lower.contains(QLatin1String("hant")))
        return QStringLiteral("zh_TW");
    return QStringLiteral("zh_CN");
}

} // namespace lirra

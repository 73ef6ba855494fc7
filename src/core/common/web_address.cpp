#include "core/common/web_address.h"

#include "core/common/settings_store.h"

namespace lirra {

std::optional<QUrl> webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url;
    return std::nullopt;
}

std::optional<QUrl> homePageAddress(const SettingsStore &settings)
{
    return webAddress(settings.get(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("homepage"),
                                   productHomePage()));
}

} // namespace lirra

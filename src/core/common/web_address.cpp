/*
 * Trims the text and parses it in strict mode, then keeps it only if it is a valid URL with a host
 * and the scheme http or https.
 */
#include "core/common/web_address.h"

namespace lirra {

std::optional<QUrl> webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url;
    return std::nullopt;
}

} // namespace lirra

/*
 * Tests the user's own choice first, then both display variables (blank after trimming counts as
 * unset), then whether the xcb plugin is installed.
 */
#include "core/desktop/display_platform.h"

namespace lirra {

QString platformToRequest(const DisplayEnvironment &environment)
{
    if (!environment.chosenPlatform.trimmed().isEmpty())
        return {};
    if (environment.waylandDisplay.trimmed().isEmpty() || environment.x11Display.trimmed().isEmpty())
        return {};
    return environment.xcbPluginInstalled ? QStringLiteral("xcb") : QString();
}

} // namespace lirra

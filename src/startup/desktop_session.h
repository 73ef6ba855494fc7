#pragma once
// How the program fits into the desktop session it starts in: the window-system platform and
// Qt's own translations.

#include <QString>

class QApplication;

namespace lirra {

namespace desktopSession {

// Before the application object is made: asks Qt for the xcb platform in a Wayland session with
// XWayland, unless the user chose a platform (see platformToRequest).
void requestDisplayPlatform();

// Loads Qt's own translations (file, print and message-box dialogs) as qtTranslationLocale
// chooses from the environment. False when none was wanted or the catalogue is not installed.
bool installQtTranslations(QApplication &app);

} // namespace desktopSession
} // namespace lirra

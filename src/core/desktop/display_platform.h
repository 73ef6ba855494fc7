#pragma once
// The window-system platform the program asks Qt for before it starts.
//
// A Wayland client may neither place its own windows nor keep one above others, so the caption
// bar would be neither at the top centre nor on top. Where the X11 platform is at hand in a
// Wayland session (XWayland), the program runs on it instead, as on an X11 desktop.

#include <QString>

namespace lirra {

struct DisplayEnvironment {
    QString waylandDisplay;  // $WAYLAND_DISPLAY
    QString x11Display;      // $DISPLAY
    QString chosenPlatform;  // $QT_QPA_PLATFORM: the user's own choice, always kept
    bool xcbPluginInstalled = false;
};

// "xcb" when the session is Wayland ($WAYLAND_DISPLAY set), XWayland serves an X display
// ($DISPLAY set), the xcb platform plugin is installed and the user chose no platform; an empty
// string otherwise (Qt's own choice stands).
QString platformToRequest(const DisplayEnvironment &environment);

} // namespace lirra

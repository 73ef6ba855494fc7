/*
 * Checks platformToRequest, which returns the platform plugin to request ("xcb", or an empty
 * string for none) from the Wayland display, the X display, the user's chosen platform and whether
 * the xcb plugin exists. The rows request xcb only on a Wayland session that also has an X display
 * and the plugin, and where the user has made no choice.
 */
#include "core/desktop/display_platform.h"

#include <QTest>

using namespace lirra;

class DisplayPlatformTest : public QObject {
    Q_OBJECT
private slots:
    void platform_data()
    {
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("xcb");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Wayland with XWayland") << "wayland-0" << ":0" << "" << true << "xcb";
        QTest::newRow("the user's choice stays") << "wayland-0" << ":0" << "wayland" << true << "";
        QTest::newRow("the user chose xcb himself") << "wayland-0" << ":0" << "xcb" << true << "";
        QTest::newRow("Wayland without XWayland") << "wayland-0" << "" << "" << true << "";
        QTest::newRow("no xcb plugin") << "wayland-0" << ":0" << "" << false << "";
        QTest::newRow("X11 session") << "" << ":0" << "" << true << "";
        QTest::newRow("headless") << "" << "" << "" << true << "";
        // A choice made only of blanks counts as unset, so xcb is still requested.
        QTest::newRow("blank choice counts as none") << "wayland-1" << ":1" << " " << true << "xcb";
    }
    void platform()
    {
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(QString, chosen);
        QFETCH(bool, xcb);
        QFETCH(QString, expected);
        QCOMPARE(platformToRequest({wayland, display, chosen, xcb}), expected);
    }
};

QTEST_GUILESS_MAIN(DisplayPlatformTest)
#include "display_platform_test.moc"

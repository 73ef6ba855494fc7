/*
 * Tests MenuDecoration, which gives a window's menus a shared style. Items whose text matches a
 * tag get that tag's icon: disabled items show it embossed, and the highlight of a selected item
 * starts just right of the icon box. Shortcuts sit at the right end of the text area, items are at
 * least the menu-bar height, and separators are half that. MenuRig builds one window with tags for
 * two full-width-spaced labels and a menu holding a disabled tagged item, a separator, a tagged
 * item with Ctrl+V and an untagged item. The other tests cover keyboard mnemonics and decorations
 * on two windows that stay apart.
 */
#include "gui/widgets/menu_decoration.h"

#include "core/menu/menu_item_metrics.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace lirra;
using namespace lirra::gui;

namespace {

// Only an exact pure-red pixel counts as a drawn icon in hasColourIn.
const QColor Red(255, 0, 0);

QIcon solidSquare(const QColor &colour)
{
    // The pixmap is the style's icon size, so a drawn icon fills its whole icon box with one
    // colour.
    QPixmap pixmap(menu::IconSizePixels, menu::IconSizePixels);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

struct MenuRig {
    QWidget window;
    // By member order the decoration is built before the menu exists. install() runs in the
    // constructor body, after the menu and its actions exist.
    MenuDecoration decoration{&window, {{QStringLiteral("　复　制"), solidSquare(Red)}, {QStringLiteral("　粘　贴"), solidSquare(Red)}}};
    // The window parents the menu, so the menu goes when the rig does.
    QMenu *menu = new QMenu(&window);
    QAction *copy = menu->addAction(QStringLiteral("　复　制"));
    QAction *separator = menu->addSeparator();
    QAction *paste = menu->addAction(QStringLiteral("　粘　贴"));
    QAction *plain = menu->addAction(QStringLiteral("打开"));

    MenuRig()
    {
        copy->setEnabled(false);
        paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
        decoration.install();
    }
    QImage shown(QAction *active = nullptr)
    {
        // The menu is popped up before it is grabbed, so the image shows the item layout and the
        // active highlight.
        menu->popup(QPoint(100, 100));
        if (active)
            menu->setActiveAction(active);
        return menu->grab().toImage();
    }
};

// The scan includes right() and bottom(), because QRect treats its edges as inclusive.
bool hasColourIn(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class MenuDecorationTest : public QObject {
    Q_OBJECT
private slots:
    void itemsAreDrawnWithIconsAndShortcuts()
    {
        MenuRig r;
        // After install the menu shares the decoration's style object.
        QVERIFY(r.menu->style() == r.decoration.style());
        const QImage image = r.shown(r.paste);
        const QPalette pal = r.menu->palette();

        // Disabled with an icon: embossed, the light shape one pixel below and right of the dark.
        const QRect copy = r.menu->actionGeometry(r.copy);
        const QPoint icon = menu::iconTopLeft(copy);
        // The top-right corner inside the item is sampled as background, away from both the icon
        // and the text.
        const QColor background = image.pixelColor(copy.right() - 1, copy.top() + 1);
        // Dark is read at the icon's corner and light at (16, 16). The dark shape still covers
        // (15, 15), so the light copy shows one pixel further down and right.
        const QColor dark = image.pixelColor(icon), light = image.pixelColor(icon + QPoint(16, 16));
        QVERIFY(dark != background && dark.lightness() < background.lightness());
        QVERIFY(light.lightness() > dark.lightness());
        QCOMPARE(image.pixelColor(icon + QPoint(15, 15)), dark);
        // A disabled icon is never drawn in its own colour.
        QVERIFY(!hasColourIn(image, copy, Red));

        // Selected with an icon: the icon itself, the highlight from one pixel right of its box.
        const QRect paste = r.menu->actionGeometry(r.paste);
        QCOMPARE(image.pixelColor(menu::iconTopLeft(paste) + QPoint(8, 8)), Red);
        const int middle = paste.center().y();
        // The highlight starts at iconBox().right() + 2. The pixel at right() + 1 is left
        // unhighlighted.
        QCOMPARE(image.pixelColor(menu::iconBox(paste).right() + 2, middle), pal.color(QPalette::Highlight));
        QVERIFY(image.pixelColor(menu::iconBox(paste).right() + 1, middle) != pal.color(QPalette::Highlight));

        // The shortcut sits at the right end of the text area.
        const QRect text = menu::textRect(paste);
        const QColor highlight = pal.color(QPalette::Highlight);
        bool inkAtTheRight = false;
        // The last 13 columns of the text area are scanned, two pixels in from the item's top and
        // bottom. Any pixel that is not the highlight colour counts as shortcut ink.
        for (int x = text.right() - 12; x <= text.right() && !inkAtTheRight; ++x) {
            for (int y = paste.top() + 2; y < paste.bottom() - 2; ++y)
                inkAtTheRight = inkAtTheRight || image.pixelColor(x, y) != highlight;
        }
        QVERIFY(inkAtTheRight);

        // No tag, no icon; an item is at least as high as the menu-bar height; a separator half.
        const QRect plain = r.menu->actionGeometry(r.plain);
        QVERIFY(!hasColourIn(image, plain, Red));
        // The bar height comes from the menu font's metrics. Integer division gives the separator
        // height, so a bar of 25 gives 12.
        const int barHeight = DecoratedMenuStyle::menuBarHeight(QFontMetrics(r.menu->font()));
        QVERIFY(plain.height() >= barHeight);
        QCOMPARE(r.menu->actionGeometry(r.separator).height(), barHeight / 2);
    }

    // "&Copy" and "&cut" share the mnemonic C. The first C goes to Copy. Once cut is active, C
    // leaves cut active. P is unique and triggers Paste once.
    void sharedMnemonicsKeepTheHighlightedItem()
    {
        QWidget window;
        // An empty tag list still installs the style. decorate() puts it on a menu made after
        // install.
        MenuDecoration decoration(&window, {});
        decoration.install();
        auto *menu = new QMenu(&window);
        decoration.decorate(menu);
        QAction *copy = menu->addAction(QStringLiteral("&Copy"));
        QAction *cut = menu->addAction(QStringLiteral("&cut"));
        QAction *paste = menu->addAction(QStringLiteral("&Paste"));
        menu->popup(QPoint(0, 0));
        QTest::keyClick(menu, Qt::Key_C);
        QCOMPARE(menu->activeAction(), copy);
        menu->setActiveAction(cut);
        QTest::keyClick(menu, Qt::Key_C);
        QCOMPARE(menu->activeAction(), cut);
        QSignalSpy pasted(paste, &QAction::triggered);
        QTest::keyClick(menu, Qt::Key_P);
        QCOMPARE(pasted.size(), 1);
    }

    // Each window has its own decoration; taking one off leaves the other as it was.
    void oneDecorationPerWindow()
    {
        QWidget a, b;
        auto *menuA = new QMenu(&a);
        auto *menuB = new QMenu(&b);
        // The submenu takes its style from B's decoration along with its parent menu.
        auto *subB = menuB->addMenu(QStringLiteral("　粘　贴"));
        MenuDecoration decorationA(&a, {{QStringLiteral("　复　制"), solidSquare(Red)}});
        MenuDecoration decorationB(&b, {{QStringLiteral("　复　制"), solidSquare(Qt::blue)}});
        decorationA.install();
        decorationB.install();
        QVERIFY(menuA->style() == decorationA.style());
        QVERIFY(menuB->style() == decorationB.style());
        QVERIFY(subB->style() == decorationB.style());
        // A menu made later joins its own window's decoration when it is about to open.
        auto *laterB = new QMenu(&b);
        // A menu made after install gets its own window's style once it is polished.
        laterB->ensurePolished();
        QVERIFY(laterB->style() == decorationB.style());

        // Removing A leaves B's menus, submenu and icon colour as they were. Removing B puts its
        // submenu back on the application style.
        decorationA.uninstall();
        QVERIFY(menuA->style() != decorationB.style());
        QVERIFY(!decorationA.isInstalled());
        menuB->addAction(QStringLiteral("　复　制"));
        menuB->popup(QPoint(0, 0));
        const QImage image = menuB->grab().toImage();
        const QRect item = menuB->actionGeometry(menuB->actions().last());
        QCOMPARE(image.pixelColor(menu::iconTopLeft(item) + QPoint(8, 8)), QColor(Qt::blue));
        decorationB.uninstall();
        QVERIFY(subB->style() == QApplication::style());
    }
};

QTEST_MAIN(MenuDecorationTest)
#include "menu_decoration_test.moc"

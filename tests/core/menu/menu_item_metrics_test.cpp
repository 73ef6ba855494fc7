/*
 * Tests the pure helpers behind a drawn menu. They match item text to an image tag by prefix, and
 * compute item sizes and the rectangles for icon, highlight and text. They also split a label from
 * its shortcut at a tab and choose what a typed mnemonic letter does.
 */
#include "core/menu/menu_item_metrics.h"

#include <QtTest>

using namespace lirra::menu;

class MenuItemMetricsTest : public QObject {
    Q_OBJECT
private slots:
    void buttonIndex_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // The tags hold ideographic spaces, which are compared like any other character.
        const QStringList tags{"　复　制", "　粘　贴", "系统音量"};
        QTest::newRow("tag with ideographic spaces") << tags << "　粘　贴" << 1;
        QTest::newRow("text longer than the tag") << tags << "系统音量设置" << 2;
        QTest::newRow("no match") << tags << "打开" << -1;
        QTest::newRow("no image list") << QStringList{} << "　复　制" << -1;
        QTest::newRow("case ignored") << QStringList{"Open", "Save"} << "save as" << 1;
        // The compared length only shrinks: after the tag "Op" only two characters count.
        QTest::newRow("length shrinks from image to image") << QStringList{"Op", "Save"} << "Sample" << 1;
        // An empty tag cuts the compared length to zero, so it matches at 1 before "Save" is
        // reached.
        QTest::newRow("empty tag matches every later text") << QStringList{"Open", "", "Save"} << "Save" << 1;
        // The compared length is also capped by the text, so "Op" matches the longer tag
        // "Opening".
        QTest::newRow("short text shortens the comparison") << QStringList{"Opening"} << "Op" << 0;
        QTest::newRow("empty text matches the first tag") << QStringList{"Open"} << "" << 0;
    }
    void buttonIndex()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(GetButtonIndex(tags, text), index);
    }

    void itemGeometry()
    {
        // With true the size is a fixed 1×10. Otherwise width is text width + 32 − the fourth
        // argument + 10, so 50 gives 79. Height is the larger of the text height and the third
        // argument.
        QCOMPARE(itemSize(true, QSize(50, 14), 20, 13), QSize(1, 10));
        QCOMPARE(itemSize(false, QSize(50, 14), 20, 13), QSize(50 + 32 - 13 + 10, 20));
        QCOMPARE(itemSize(false, QSize(50, 24), 20, 13), QSize(79, 24));

        const QRect item(0, 40, 120, 20);
        QCOMPARE(iconBox(item), QRect(0, 40, 18, 20));
        QCOMPARE(iconTopLeft(item), QPoint(1, 42));           // x relative to the item, centred in the box
        QCOMPARE(iconTopLeft(QRect(5, 0, 100, 21)), QPoint(6, 2)); // whole pixels
        // The highlight starts at x 19 and keeps the item's right edge (19 + 101 = 120); with
        // false it is the whole item.
        QCOMPARE(highlightRect(item, true), QRect(19, 40, 101, 20)); // one pixel right of the box
        QCOMPARE(highlightRect(item, false), item);
        // Text starts at x 21 and stops 18 short of the right edge: 120 − 21 − 18 = 81.
        QCOMPARE(textRect(item), QRect(21, 40, 120 - 21 - 18, 20));
    }

    void tabSplitsLabelAndShortcut()
    {
        // Only the first tab splits, so later tabs stay in the shortcut; text without a tab gets
        // an empty shortcut.
        QCOMPARE(splitAtTab("复制\tCtrl+C\tx").label, QStringLiteral("复制"));
        QCOMPARE(splitAtTab("复制\tCtrl+C\tx").shortcut, QStringLiteral("Ctrl+C\tx"));
        QCOMPARE(splitAtTab("粘贴").shortcut, QString());
    }

    void mnemonics_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("item");
        const QStringList texts{"&Copy", "&Paste", "&cut", "Bold (&B)", "Plain"};
        // Only the letter after '&' counts, so "Plain" does not share "p" with "&Paste", and a
        // single match runs its item.
        QTest::newRow("one match runs") << texts << -1 << "p" << int(MnemonicChoice::Execute) << 1;
        QTest::newRow("after the ampersand, case ignored") << texts << -1 << "b" << int(MnemonicChoice::Execute) << 3;
        QTest::newRow("shared: the first is selected") << texts << -1 << "C" << int(MnemonicChoice::Select) << 0;
        // When the letter is shared, a highlighted match stays selected. Otherwise the first match
        // is selected, even when a later match follows the highlighted item.
        QTest::newRow("shared: the highlighted one stays") << texts << 2 << "c" << int(MnemonicChoice::Select) << 2;
        QTest::newRow("shared, another highlighted") << texts << 1 << "c" << int(MnemonicChoice::Select) << 0;
        QTest::newRow("no match") << texts << 0 << "x" << int(MnemonicChoice::None) << -1;
    }
    void mnemonics()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, highlighted);
        QFETCH(QString, typed);
        const MnemonicChoice choice = chooseMnemonic(texts, highlighted, typed[0]);
        QTEST(int(choice.action), "action");
        QTEST(choice.item, "item");
    }
};

QTEST_GUILESS_MAIN(MenuItemMetricsTest)
#include "menu_item_metrics_test.moc"

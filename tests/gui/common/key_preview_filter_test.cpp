/*
 * Tests KeyPreviewFilter on a window, with FilterRig recording every callback the filter makes.
 * Hot keys F8 and F10 must be reported once per physical press, whatever the focus or modifiers,
 * and taken before a child's shortcut on the same key can fire. Speed keys must be reported only
 * when focus is outside the text box. Keys typed in another window must reach none of the
 * callbacks.
 */
#include "gui/common/key_preview_filter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace lirra;

// A window with a text box, a button holding the focus, and a child shortcut on F10 that would
// take the key if the window did not claim it first.
struct FilterRig {
    QWidget window;
    QLineEdit *text = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("按钮"), &window);
    // hotKeys and speeds collect, in order, what the filter's two callbacks receive.
    QList<int> hotKeys;
    QString speeds;
    int shortcutFired = 0;

    FilterRig()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(text);
        layout->addWidget(button);
        auto *action = new QAction(button);
        action->setShortcut(Qt::Key_F10);
        button->addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { ++shortcutFired; });
        // The filter gets the window, the keys to claim, a hot-key callback and a speed-key
        // callback.
        new gui::KeyPreviewFilter(
            &window, {Qt::Key_F8, Qt::Key_F10}, [this](int key) { hotKeys.append(key); },
            [this](QChar speed) { speeds.append(speed); });
        window.show();
        window.activateWindow();
        // Key events are sent to focused widgets, so the window must be active before any test
        // types.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

class KeyPreviewFilterTest : public QObject {
    Q_OBJECT
private slots:
    void hotKeyOncePerPressAndClaimed()
    {
        FilterRig rig;
        rig.button->setFocus();
        QTest::keyClick(rig.button, Qt::Key_F10);
        // Holding the key: the first press, then presses the system marks as repeats.
        QTest::keyPress(rig.button, Qt::Key_F10);
        for (int i = 0; i < 5; ++i) {
            // The last argument marks the event as an automatic repeat, which must not be reported
            // again.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(rig.button, &repeat);
        }
        QTest::keyRelease(rig.button, Qt::Key_F10);
        QCOMPARE(rig.hotKeys, (QList<int>{Qt::Key_F10, Qt::Key_F10}));
        // The filter claims F10, so the button's F10 shortcut never fires.
        QCOMPARE(rig.shortcutFired, 0);
    }

    void hotKeyWhateverTheFocusAndModifiers()
    {
        FilterRig rig;
        rig.text->setFocus();
        QTest::keyClick(rig.text, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(rig.hotKeys, QList<int>{Qt::Key_F8});
        // Shift does not stop F8 from being reported, and no text reaches the focused text box.
        QVERIFY(rig.text->text().isEmpty());
    }

    void speedKeysOnlyOutsideTyping()
    {
        FilterRig rig;
        QTest::keyClick(rig.button, Qt::Key_BracketLeft);
        QTest::keyClick(rig.button, Qt::Key_Backslash);
        QTest::keyClick(rig.text, Qt::Key_BracketRight);
        QCOMPARE(rig.speeds, u"[\\"_qs);
    }

    void otherWindowsKeepTheirKeys()
    {
        FilterRig rig;
        // A second window with no filter installed on it.
        QWidget other;
        auto *box = new QLineEdit(&other);
        QTest::keyClick(box, Qt::Key_F8);
        QTest::keyClick(&other, Qt::Key_BracketLeft);
        QVERIFY(rig.hotKeys.isEmpty());
        QVERIFY(rig.speeds.isEmpty());
    }
};

// The widgets need a full QApplication, so the GUI main is used here.
QTEST_MAIN(KeyPreviewFilterTest)
#include "key_preview_filter_test.moc"

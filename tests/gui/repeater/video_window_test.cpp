#include "gui/repeater/video_window.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace lirra;

class VideoWindowTest : public QObject {
    Q_OBJECT
private slots:
    // 320 × 240 pixels on a 1600 × 1000 screen: a window of 4920 × 4720 twips at the bottom right,
    // the player taking 4800 × 4300 of it.
    void placedAtTheBottomRight()
    {
        auto *surface = new QWidget;
        gui::VideoWindow w(surface);
        QVERIFY(!w.showFor(QSize(320, 1), QRect(0, 0, 1600, 1000)));
        QVERIFY(!w.isVisible());
        QVERIFY(w.showFor(QSize(320, 240), QRect(0, 0, 1600, 1000)));
        QVERIFY(w.isVisible());
        QCOMPARE(w.objectName(), QStringLiteral("VideoReal"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Avrel 视频窗口"));
        // Above the repeater only (a window of it), not above other programs.
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(w.size(), QSize(320, 287));
        QCOMPARE(w.pos(), QPoint(1239, 605));
        QCOMPARE(w.findChild<QLabel *>("Label1")->text(), QStringLiteral("0"));
        QCOMPARE(surface->parentWidget(), &w);
        QVERIFY(surface->geometry().bottom() < w.findChild<QWidget *>("ControlPanel")->geometry().top());
    }

    // The controls report what the user did and show what they are told.
    void controls()
    {
        gui::VideoWindow w(nullptr);
        w.showFor(QSize(320, 240), QRect(0, 0, 1600, 1000));
        auto *button = w.findChild<QToolButton *>("PlayPause");
        auto *slider = w.findChild<QSlider *>("Position");
        QSignalSpy playPause(&w, &gui::VideoWindow::playPauseClicked);
        QSignalSpy picked(&w, &gui::VideoWindow::positionPicked);

        QCOMPARE(button->text(), QStringLiteral("播放"));
        button->click();
        QCOMPARE(playPause.count(), 1);
        QVERIFY(!button->isChecked()); // until the player says it plays
        w.showPlaying(true);
        QVERIFY(button->isChecked());
        QCOMPARE(button->text(), QStringLiteral("暂停"));

        w.showPosition(0, 0); // length not known yet
        QCOMPARE(slider->maximum(), 0);
        w.showPosition(5000, 83456);
        QCOMPARE(slider->maximum(), 83456);
        QCOMPARE(slider->value(), 5000);
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.last().at(0).toInt(), 5000 + slider->pageStep());

        // While the user drags, reports do not move the slider; the release picks.
        slider->setSliderDown(true);
        slider->setSliderPosition(20000);
        w.showPosition(7000, 83456);
        QCOMPARE(slider->value(), 20000);
        slider->setSliderDown(false);
        QCOMPARE(picked.last().at(0).toInt(), 20000);
    }

    void activationReports()
    {
        gui::VideoWindow w(nullptr);
        QSignalSpy activated(&w, &gui::VideoWindow::activated);
        QSignalSpy shown(&w, &gui::VideoWindow::shownChanged);
        w.showFor(QSize(320, 240), QRect(0, 0, 1600, 1000));
        QCOMPARE(shown.count(), 1);
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(activated.count() >= 1);
        w.hide();
        QCOMPARE(shown.last().at(0).toBool(), false);
    }
};

QTEST_MAIN(VideoWindowTest)
#include "video_window_test.moc"

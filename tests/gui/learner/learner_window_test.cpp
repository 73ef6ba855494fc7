/*
 * Drives the learner's main window end to end. A media control on a manual clock, a speech voice,
 * a mixer, an MP3 decoder, a recorder and file dialogs are all Fake classes, and settings and two
 * saved courses live in a temporary environment. WindowRig writes courses A课本 and B课本 when it is
 * built. open() hands the Fake objects to the window and keeps raw pointers to them for the tests.
 * It then shows and loads the window and drains pending events. Tests find controls by object
 * name, trigger toolbar actions by name, and compare widgets, the session, stored settings, course
 * file bytes and the calls the Fake objects record.
 */
#include "gui/learner/learner_window.h"

#include "core/media/wav_header.h"
#include "gui/widgets/rich_text_box.h"
#include "gui/learner/wave_view.h"
#include "core/subtitles/subtitle_file.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_mixer.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/manual_clock.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/file_bytes.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {

// Builds the records of a course. Each lesson is a header labelled 第N课.mp3 with an RTF exercise
// body, followed by its sentences labelled 0, 20, 40… with bodies "Lesson N sentence M." and then
// the Chinese line. For {3, 2} that gives header, three sentences, header, two sentences: seven
// records. A label of 20 comes out as a 2000 ms cue start in lessonGoesOutAsSrt.
QList<CourseRecord> courseOf(const QList<int> &sentencesPerLesson)
{
    QList<CourseRecord> records;
    for (int k = 0; k < sentencesPerLesson.size(); ++k) {
        CourseRecord header;
        header.kind = CourseRecord::KindLessonHeader;
        header.setLabelText(QStringLiteral("第%1课.mp3").arg(k + 1));
        header.setBodyText(QStringLiteral("{\\rtf1 Exercise %1}").arg(k + 1));
        records << header;
        for (int i = 0; i < sentencesPerLesson[k]; ++i) {
            CourseRecord sentence;
            sentence.setLabelText(QString::number(20 * i));
            sentence.setBodyText(QStringLiteral("Lesson %1 sentence %2.第%1课第%2句。").arg(k + 1).arg(i + 1));
            records << sentence;
        }
    }
    return records;
}

struct WindowRig {
    WindowRig()
    {
        // The folders are created first, then both courses, with identical records, are written
        // and saved. A course switch therefore changes only the name and the media path.
        env.paths.ensureFolders();
        for (const QString &name : {u"A课本"_qs, u"B课本"_qs}) {
            Course course;
            course.resetCourse(env.paths.courseFilePath(name), courseOf({3, 2}));
            course.saveCourse();
        }
    }
    // The mixer may be null. Its raw pointer is kept before ownership moves into the window, so
    // the tests can still read its calls.
    LearnerWindow &open(std::unique_ptr<FakeMixer> mixer = nullptr)
    {
        this->mixer = mixer.get();
        auto control = std::make_unique<FakeMultimediaControl>();
        auto voice = std::make_unique<FakeSpeechVoice>();
        this->control = control.get();
        // The media control reports a 60 s length and reads time from the rig's clock, so ticks
        // and ends are driven by the test.
        this->control->lengthMs = 60000;
        this->control->clock = &clock;
        auto decoder = std::make_unique<FakeMp3Decoder>();
        auto recorder = std::make_unique<FakeMultimediaControl>();
        this->decoder = decoder.get();
        this->recorder = recorder.get();
        window = std::make_unique<LearnerWindow>(env.paths, settings,
                                                 LearnerMedia{std::move(control), std::move(voice), std::move(mixer),
                                                              std::move(decoder), std::move(recorder), &dialogs, &clock},
                                                 sink);
        window->resize(1280, 800);
        window->show();
        window->load();
        // Draining events lets queued work run, such as the first play, before the test looks at
        // the window.
        QCoreApplication::processEvents();
        return *window;
    }
    // Looks a child of the window up by object name. When nothing matches it logs the name with a
    // warning and returns null, so the test log shows which lookup failed.
    template <typename T>
    T *find(const QString &name) const
    {
        T *child = window->findChild<T *>(name);
        if (!child)
            qWarning() << "no control" << name;
        return child;
    }
    void press(const QString &key) { find<QAction>(key)->trigger(); }
    // The stacked widget named panels holds one page per view. Its current page shows which view
    // is on screen.
    QWidget *currentPanel() const { return window->findChild<QStackedWidget *>(u"panels"_qs)->currentWidget(); }
    // Clicks the centre of the row's rectangle in column 0. The selection then goes through the
    // view's own mouse handling, as a user's click would.
    void clickRow(QAbstractItemView *view, int row)
    {
        const QModelIndex index = view->model()->index(row, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    RecordingMessageSink sink;
    FakeFileDialogs dialogs;
    ManualClock clock;
    FakeMultimediaControl *control = nullptr;
    FakeMp3Decoder *decoder = nullptr;
    FakeMultimediaControl *recorder = nullptr;
    FakeMixer *mixer = nullptr;
    std::unique_ptr<LearnerWindow> window;
};

// A mouse event at a global position, as a drag across the screen delivers it.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint global)
{
    // The left button is held for press and move and released on release. The event's own button
    // is none on a move, as a real drag reports it.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The local position is derived from the global point with the widget's current position. A
    // widget that moves during the drag therefore still sees the pointer where the screen has it.
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class LearnerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aFreshCourseShowsTheDefaults()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        // A fresh course starts on lesson 1: three sentences, the sentence-library panel and the
        // stored default options.
        QCOMPARE(w.objectName(), u"goodgirl"_qs);
        QCOMPARE(rig.find<QListWidget>(u"File1"_qs)->count(), 2);
        QCOMPARE(rig.find<QListWidget>(u"File1"_qs)->currentRow(), 0);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView1"_qs)->topLevelItemCount(), 2);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView1"_qs)->topLevelItem(0)->text(3), u"3"_qs);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView2"_qs)->topLevelItemCount(), 3);
        QCOMPARE(rig.find<QPlainTextEdit>(u"Text5"_qs)->toPlainText(), u"Lesson 1 sentence 1.第1课第1句。"_qs);
        QCOMPARE(rig.find<QComboBox>(u"Combo1(0)"_qs)->currentText(), u"5"_qs);
        QCOMPARE(rig.find<QComboBox>(u"Combo1(1)"_qs)->currentText(), u"3"_qs);
        QVERIFY(!rig.find<QComboBox>(u"Combo1(0)"_qs)->isEnabled());
        QCOMPARE(rig.find<QComboBox>(u"Combo2"_qs)->currentText(), u"1"_qs);
        QCOMPARE(rig.find<QComboBox>(u"Combo3"_qs)->currentText(), u"0"_qs);
        QVERIFY(rig.find<QRadioButton>(u"Option1(1)"_qs)->isChecked());
        QVERIFY(rig.find<QRadioButton>(u"Option3(0)"_qs)->isChecked());
        QVERIFY(rig.find<QCheckBox>(u"Check2(0)"_qs)->isChecked());
        QVERIFY(rig.find<QCheckBox>(u"Check2(1)"_qs)->isChecked());
        QVERIFY(!rig.find<QCheckBox>(u"Check2(2)"_qs)->isChecked());
        QVERIFY(!rig.find<QCheckBox>(u"Check2(3)"_qs)->isEnabled());
        QVERIFY(rig.find<QAction>(u"前课"_qs)->isVisible());
        QVERIFY(rig.find<QAction>(u"小窗口"_qs)->isEnabled());
        QCOMPARE(rig.currentPanel()->objectName(), u"Picture1"_qs);
        QVERIFY(rig.find<QAction>(u"句库"_qs)->isChecked());
        // The queued first play has started.
        QCOMPARE(rig.control->mode, MultimediaControl::ModePlaying);
        QCOMPARE(w.windowTitle(), u"Lirra之音 V3.1　　　 课程：第1课"_qs);
        // Every control can be found by people too.
        for (QWidget *child : w.findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(child) || qobject_cast<QComboBox *>(child)
                                  || qobject_cast<QLineEdit *>(child) || qobject_cast<QAbstractItemView *>(child)
                                  || qobject_cast<QSlider *>(child) || qobject_cast<QPlainTextEdit *>(child);
            // Qt-internal children (qt_ prefix), combo-box internals, toolbar extension buttons
            // and header views are left out of the check. Every other control needs an accessible
            // name, and a failure prints its object and class names.
            if (control && !child->objectName().startsWith(u"qt_"_qs) && child->parentWidget()
                && !qobject_cast<QComboBox *>(child->parentWidget()) && !child->inherits("QToolBarExtension")
                && !child->inherits("QHeaderView"))
                QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName() + u" "_qs + child->metaObject()->className()));
        }
    }

    void waveOptionsLayTheStripOutAndAreSaved()
    {
        WindowRig rig;
        rig.open();
        auto *playback = rig.find<WaveView>(u"Picture4"_qs);
        auto *recording = rig.find<WaveView>(u"Picture6"_qs);
        auto *panels = rig.find<QWidget>(u"panels"_qs);
        QVERIFY(playback->isVisible());
        QVERIFY(!recording->isVisible());
        // At start only the playback strip shows, and it lies above the panels.
        const int panelTop = panels->y();
        QVERIFY(playback->geometry().bottom() < panelTop);
        rig.press(u"选项"_qs);
        QTest::mouseClick(rig.find<QCheckBox>(u"Check1"_qs), Qt::LeftButton);
        // Turning Check1 on stores 1 under course A课本. The recording strip then appears to the
        // right of the playback strip, with the same width.
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"A课本"_qs, u"Check1"_qs), u"1"_qs);
        QVERIFY(recording->isVisible());
        QVERIFY(playback->geometry().right() < recording->geometry().left());
        QCOMPARE(playback->width(), recording->width());
        // Both off: no strip, the panels move up 720 twips (48 pixels).
        QTest::mouseClick(rig.find<QCheckBox>(u"Check1"_qs), Qt::LeftButton);
        QTest::mouseClick(rig.find<QCheckBox>(u"Check3"_qs), Qt::LeftButton);
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"A课本"_qs, u"Check3"_qs), u"0"_qs);
        QVERIFY(!playback->isVisible() && !recording->isVisible());
        // Turning both off leaves no strip, and the panels move up 48 pixels.
        QCOMPARE(panelTop - panels->y(), 48);
    }

    void splitterDragStopsAtBothClamps()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        auto *splitter = rig.find<QWidget>(u"picSplit"_qs);
        auto *sentences = rig.find<QWidget>(u"ListView2"_qs);
        auto *lessons = rig.find<QWidget>(u"ListView1"_qs);
        // The splitter starts at 3380 twips: 225 pixels at 15 twips per pixel, with integer
        // division.
        QCOMPARE(splitter->x(), 3380 / 15);
        const QPoint start = splitter->mapToGlobal(QPoint(1, 5));
        sendMouse(splitter, QEvent::MouseButtonPress, start);
        sendMouse(splitter, QEvent::MouseMove, start - QPoint(1000, 0));
        // A drag 1000 pixels to the left stops at the left clamp. The splitter sits at 60 twips (4
        // px), the sentence list at 105 twips (7 px), and the lessons list is 75 twips (5 px)
        // wide.
        QCOMPARE(splitter->x(), 60 / 15);
        QCOMPARE(sentences->x(), 105 / 15);
        QCOMPARE(lessons->width(), 75 / 15);
        sendMouse(splitter, QEvent::MouseMove, splitter->mapToGlobal(QPoint(5000, 5)));
        // A move far to the right, then a release where the splitter already is, leaves it at the
        // right clamp. That clamp is 1000 twips short of the outer width, taken as width × 15 +
        // 120. For a 1280-pixel window that is 19320 − 1000 = 18320 twips.
        sendMouse(splitter, QEvent::MouseButtonRelease, splitter->mapToGlobal(QPoint(0, 5)));
        const int outerWidthTwips = w.width() * 15 + 120;
        QCOMPARE(splitter->x(), toPixels(outerWidthTwips - 1000));
        // A resize keeps the sentence lists right of the splitter and inside the window.
        w.resize(1100, 800);
        QCoreApplication::processEvents();
        QVERIFY(sentences->x() > splitter->x());
        QVERIFY(sentences->mapTo(&w, QPoint(sentences->width(), 0)).x() <= w.width());
    }

    void stripClickPlaysFromThePointAndTheDecodeStartsNoPlay()
    {
        WindowRig rig;
        rig.open();
        // Opening the window has already sent four calls to the decoder.
        QCOMPARE(rig.decoder->calls.size(), 4);
        rig.control->tickToEnd(); // the first play ends: the loop pauses on the second sentence
        rig.control->takeCalls();
        // A copy of 60 s at 1000 values a second.
        WavHeader header;
        // 16-bit mono values at 1000 a second use 2000 bytes a second, so the 120000 data bytes
        // are 60 s: the length the control reports.
        header.format = PcmFormat{1000, 1, 16};
        header.dataBytes = 120000;
        // The spy exists before the decode finishes, so a columnsReady emitted on another thread
        // is still caught by wait().
        QSignalSpy drawn(&rig.window->session().lessonWave(), &LessonWave::columnsReady);
        rig.decoder->finish(header.toBytes() + QByteArray(120000, '\x10'));
        // A finished decode must not start playing while the loop is paused.
        QVERIFY(!rig.control->takeCalls().contains(u"command play"_qs));
        auto *playback = rig.find<WaveView>(u"Picture4"_qs);
        // The columns are read on another thread; the picture is drawn when they arrive.
        QVERIFY(drawn.wait(5000));
        QVERIFY(!drawn.last().at(0).value<QList<waveform::WaveColumn>>().isEmpty());
        // Column 0 is green 30 twips above the wave's centre line, taken from the data's 0x10
        // bytes.
        QCOMPARE(playback->image().pixelColor(0, toPixels(waveform::CentreYTwips - 30)), QColor(0, 255, 0));
        // A left click at x 0 plays from that point, up to the current sentence's end.
        QTest::mouseClick(playback, Qt::LeftButton, {}, QPoint(0, 10));
        const QStringList calls = rig.control->takeCalls();
        QVERIFY2(calls.contains(u"command play"_qs), qPrintable(calls.join(u", "_qs)));
        QVERIFY(calls.contains(u"to 4000"_qs)); // the second sentence ends at 4 s
        QTest::mouseClick(playback, Qt::RightButton, {}, QPoint(300, 10));
        // A right click on the strip starts no play.
        QVERIFY(!rig.control->takeCalls().contains(u"command play"_qs));
    }

    void ownVoiceButtons()
    {
        WindowRig rig;
        rig.open();
        // The first trigger starts recording, and play-back is disabled meanwhile. The second
        // trigger saves the recording, and play-back is enabled.
        rig.find<QAction>(u"录音机"_qs)->trigger();
        QVERIFY(!rig.find<QAction>(u"放音"_qs)->isEnabled());
        QVERIFY(rig.recorder->calls.contains(u"command Record"_qs));
        rig.find<QAction>(u"录音机"_qs)->trigger();
        QVERIFY(rig.find<QAction>(u"放音"_qs)->isEnabled());
        QVERIFY(rig.recorder->calls.contains(u"command Save"_qs));
        rig.find<QAction>(u"放音"_qs)->trigger();
        QVERIFY(rig.find<QAction>(u"放音"_qs)->isChecked());
        // Play-back stays checked until a tick finds the recorder stopped.
        rig.recorder->mode = MultimediaControl::ModeStopped;
        rig.recorder->tick(2000);
        QVERIFY(!rig.find<QAction>(u"放音"_qs)->isChecked());
    }

    void toolbarViews()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        auto *answer = rig.find<gui::RichTextBox>(u"RichTextBox1"_qs);
        auto *english = rig.find<QLabel>(u"Label1"_qs);
        rig.press(u"浏览"_qs);
        QCOMPARE(rig.currentPanel()->objectName(), u"Picture2"_qs);
        QVERIFY(english->isVisible());
        QVERIFY(!answer->isVisible());
        // The browse view shows the English part alone, without the Chinese line.
        QCOMPARE(english->text(), u"Lesson 1 sentence 1."_qs);
        QCOMPARE(english->font().pointSize(), 45); // 900 / 20 characters
        rig.press(u"听写"_qs);
        QVERIFY(!english->isVisible());
        QVERIFY(answer->isVisible());
        QCOMPARE(answer->toolTip(), u"按回车检查对错！"_qs);
        // Dictation turns letters into # and keeps spaces, digits and the full stop: "Lesson 1
        // sentence 1." becomes "###### 1 ######## 1.".
        QCOMPARE(answer->text(), u"###### 1 ######## 1."_qs);
        QVERIFY(rig.find<QWidget>(u"Command2"_qs)->isVisible());
        rig.press(u"全文"_qs);
        // Full text is read-only, and each English line and Chinese line is joined with CRLF.
        QVERIFY(answer->isLocked());
        QVERIFY(answer->text().contains(u"Lesson 1 sentence 3.\r\n第1课第3句。"_qs));
        // Each Chinese line ends its own line: the next English sentence starts a new one.
        QVERIFY(answer->text().contains(u"第1课第1句。\r\nLesson 1 sentence 2."_qs));
        rig.press(u"习题"_qs);
        QVERIFY(!answer->isLocked());
        // The exercise view unlocks the box and shows the lesson's RTF exercise as plain "Exercise
        // 1". Play is disabled here and is enabled again in the options view.
        QCOMPARE(answer->text(), u"Exercise 1"_qs);
        QVERIFY(!rig.find<QAction>(u"播放"_qs)->isEnabled());
        QVERIFY(rig.find<QWidget>(u"Command6"_qs)->isVisible());
        QVERIFY(rig.find<QAction>(u"习题"_qs)->isChecked());
        rig.press(u"选项"_qs);
        QCOMPARE(rig.currentPanel()->objectName(), u"Picture3"_qs);
        QVERIFY(rig.find<QAction>(u"播放"_qs)->isEnabled());
        rig.press(u"句库"_qs);
        QCOMPARE(rig.currentPanel()->objectName(), u"Picture1"_qs);
        // Going back to the sentence library stops the media control.
        QCOMPARE(rig.control->mode, MultimediaControl::ModeStopped);
        Q_UNUSED(w);
    }

    void sentenceEditControlsReachTheCourseFile()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        const QList<CourseRecord> &records = w.session().course().records();
        auto *lessons = rig.find<QTreeWidget>(u"ListView1"_qs);
        auto *sentences = rig.find<QTreeWidget>(u"ListView2"_qs);
        auto *deleted = rig.find<QTreeWidget>(u"ListView3"_qs);
        auto *text = rig.find<QPlainTextEdit>(u"Text5"_qs);
        auto button = [&](const QString &name) { return rig.find<QPushButton>(name); };
        const QString path = rig.env.paths.courseFilePath(u"A课本"_qs);
        const QByteArray original = fileBytes(path);

        // Five edit buttons, four nudge buttons and two labels. Each must be visible, wider than
        // its caption, and clear of every other one.
        QList<QWidget *> controls;
        const QStringList captions{u"↓删除"_qs, u"↑恢复"_qs, u"保存修改"_qs, u"拆分"_qs, u"合并"_qs};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(button(u"Command1(%1)"_qs.arg(i))->text(), captions[i]);
            controls << button(u"Command1(%1)"_qs.arg(i));
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(button(u"Command7(%1)"_qs.arg(i))->toolTip(), u"调整当前句子的声音位置，按一次调整0.2秒!"_qs);
            controls << button(u"Command7(%1)"_qs.arg(i));
        }
        controls << rig.find<QLabel>(u"Label8(0)"_qs) << rig.find<QLabel>(u"Label8(1)"_qs);
        for (QWidget *a : controls) {
            const QString caption = qobject_cast<QPushButton *>(a) ? qobject_cast<QPushButton *>(a)->text()
                                                                   : qobject_cast<QLabel *>(a)->text();
            QVERIFY2(a->isVisible() && a->width() > a->fontMetrics().horizontalAdvance(caption), qPrintable(a->objectName()));
            for (QWidget *b : controls)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()), qPrintable(a->objectName() + b->objectName()));
        }

        // An arrow waits for the next save.
        rig.clickRow(sentences, 1);
        button(u"Command7(1)"_qs)->click();
        // One click of Command7(1) shows offset 2, and the record's label goes from 20 to 22. The
        // tooltip gives 0.2 s per click. records[2] is row 1, because the lesson header sits at
        // index 0.
        QCOMPARE(rig.find<QLabel>(u"Label8(0)"_qs)->text(), u"2"_qs);
        QCOMPARE(records[2].labelText(), u"22"_qs);
        QCOMPARE(fileBytes(path), original);

        // Splitting inserts a placeholder sentence after the current one and selects it. Lesson
        // 1's count goes to 4, and lesson 2's first column moves up by one. The course is saved
        // with the pending nudge, so the file equals the encoded records.
        button(u"Command1(3)"_qs)->click();
        QCOMPARE(sentences->topLevelItemCount(), 4);
        QCOMPARE(sentences->indexOfTopLevelItem(sentences->currentItem()), 2);
        QCOMPARE(text->toPlainText(), u"Englist text!中文译文！"_qs);
        QCOMPARE(lessons->topLevelItem(0)->text(3), u"4"_qs);
        QCOMPARE(lessons->topLevelItem(1)->text(1), u"6"_qs);
        QCOMPARE(fileBytes(path), encodeCourse(records));

        rig.clickRow(sentences, 1);
        // With the change saved, the offset label for row 1 is back at 0.
        QCOMPARE(rig.find<QLabel>(u"Label8(0)"_qs)->text(), u"0"_qs);
        button(u"Command1(4)"_qs)->click();
        // Merging joins row 1 with the placeholder after it: the English parts come first, then
        // the Chinese parts.
        QCOMPARE(sentences->topLevelItemCount(), 3);
        QCOMPARE(text->toPlainText(), u"Lesson 1 sentence 2.Englist text!第1课第2句中文译文！"_qs);
        QCOMPARE(lessons->topLevelItem(1)->text(1), u"5"_qs);

        // The text box's lines end as in the course files.
        text->setPlainText(u"Line one.\n第一行。"_qs);
        // Saving stores the text with \r\n, and the list's column 4 shows the Chinese line.
        button(u"Command1(2)"_qs)->click();
        QCOMPARE(records[2].bodyText(), u"Line one.\r\n第一行。"_qs);
        QCOMPARE(sentences->currentItem()->text(4), u"第一行。"_qs);

        // Deleting moves the sentence into the deleted list and makes it current there. Restoring
        // puts it back, the file again matches the records, and no message was shown.
        button(u"Command1(0)"_qs)->click();
        QCOMPARE(sentences->topLevelItemCount(), 2);
        QCOMPARE(deleted->topLevelItemCount(), 1);
        QCOMPARE(deleted->currentItem(), deleted->topLevelItem(0));
        rig.clickRow(deleted, 0);
        button(u"Command1(1)"_qs)->click();
        QCOMPARE(sentences->topLevelItemCount(), 3);
        QCOMPARE(deleted->topLevelItemCount(), 0);
        QCOMPARE(fileBytes(path), encodeCourse(records));
        QVERIFY(rig.sink.messages.isEmpty());
    }

    void lessonStepsAtTheEnds()
    {
        WindowRig rig;
        rig.open();
        auto *lessons = rig.find<QTreeWidget>(u"ListView1"_qs);
        rig.press(u"习题"_qs);
        // At the first lesson, 前课 stays there, with play and previous-sentence disabled.
        rig.press(u"前课"_qs);
        QCOMPARE(lessons->indexOfTopLevelItem(lessons->currentItem()), 0);
        QVERIFY(!rig.find<QAction>(u"播放"_qs)->isEnabled());
        QVERIFY(!rig.find<QAction>(u"上句"_qs)->isEnabled());
        rig.press(u"后课"_qs);
        QCOMPARE(lessons->indexOfTopLevelItem(lessons->currentItem()), 1);
        QCOMPARE(rig.find<gui::RichTextBox>(u"RichTextBox1"_qs)->text(), u"Exercise 2"_qs);
        // At the last lesson, 后课 stays put and next-sentence is disabled.
        rig.press(u"后课"_qs);
        QCOMPARE(lessons->indexOfTopLevelItem(lessons->currentItem()), 1);
        QVERIFY(!rig.find<QAction>(u"下句"_qs)->isEnabled());
    }

    void hotKeysReachTheWindowWhateverHasTheFocus()
    {
        WindowRig rig;
        rig.open();
        rig.press(u"浏览"_qs);
        auto *combo = rig.find<QComboBox>(u"Combo2"_qs);
        // Each key is sent to a different focused widget: a combo box, the sentence list and a
        // panel. The window still acts on it.
        QTest::keyClick(combo, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(rig.find<QPlainTextEdit>(u"Text5"_qs)->toPlainText(), u"Lesson 1 sentence 2.第1课第2句。"_qs);
        QTest::keyClick(rig.find<QTreeWidget>(u"ListView2"_qs), Qt::Key_F9);
        QTest::keyClick(rig.find<QTreeWidget>(u"ListView2"_qs), Qt::Key_F9);
        auto *sentences = rig.find<QTreeWidget>(u"ListView2"_qs);
        QCOMPARE(sentences->indexOfTopLevelItem(sentences->currentItem()), 2);
        QTest::keyClick(rig.find<QWidget>(u"Picture2"_qs), Qt::Key_F1, Qt::ControlModifier);
        QVERIFY(!rig.find<QLabel>(u"Label1"_qs)->isVisible());
        QTest::keyClick(rig.find<QWidget>(u"Picture2"_qs), Qt::Key_F8);
        QCOMPARE(rig.control->mode, MultimediaControl::ModeStopped);
    }

    // Moving in the sentence lists with the keys chooses the sentence the edit buttons act on.
    void keyboardSelectionIsTheRowTheButtonsActOn()
    {
        WindowRig rig;
        rig.open();
        auto *sentences = rig.find<QTreeWidget>(u"ListView2"_qs);
        sentences->setFocus();
        QTest::keyClick(sentences, Qt::Key_Down);
        QTest::keyClick(sentences, Qt::Key_Down);
        // Two Down keys select row 2, and the session and the text box follow.
        QCOMPARE(rig.window->session().selectedSentenceRow(), 2);
        QCOMPARE(rig.find<QPlainTextEdit>(u"Text5"_qs)->toPlainText(), u"Lesson 1 sentence 3.第1课第3句。"_qs);
        rig.find<QPushButton>(u"Command1(0)"_qs)->click(); // ↓删除
        auto *deleted = rig.find<QTreeWidget>(u"ListView3"_qs);
        QCOMPARE(deleted->topLevelItemCount(), 1);
        QCOMPARE(deleted->topLevelItem(0)->text(3), u"Lesson 1 sentence 3."_qs);
        // Filling the lists after the edit did not move the session's choice elsewhere.
        QCOMPARE(sentences->indexOfTopLevelItem(sentences->currentItem()), rig.window->session().selectedSentenceRow());
        QTest::keyClick(sentences, Qt::Key_Up);
        QCOMPARE(rig.window->session().selectedSentenceRow(), 0);
        rig.find<QPushButton>(u"Command1(0)"_qs)->click();
        QCOMPARE(deleted->topLevelItemCount(), 2);
        // The deleted list too: the current row is the one restored.
        deleted->setFocus();
        // Down from the first deleted row makes the second one current, and restore takes that one
        // and leaves the other.
        deleted->setCurrentItem(deleted->topLevelItem(0));
        QTest::keyClick(deleted, Qt::Key_Down);
        const QString chosen = deleted->currentItem()->text(3);
        rig.find<QPushButton>(u"Command1(1)"_qs)->click(); // ↑恢复
        QCOMPARE(deleted->topLevelItemCount(), 1);
        QVERIFY(deleted->topLevelItem(0)->text(3) != chosen);
    }

    void aStoredRecordingViewIsShownAtLoad()
    {
        WindowRig rig;
        // A stored Check1 of 1 for A课本 must turn on the recording strip already at load.
        rig.settings.save(u"tavo"_qs, u"A课本"_qs, u"Check1"_qs, u"1"_qs);
        rig.open();
        QVERIFY(rig.find<QCheckBox>(u"Check1"_qs)->isChecked());
        QVERIFY(rig.find<WaveView>(u"Picture6"_qs)->isVisible());
    }

    void speedKeysWorkInTheViewsAndTabLeavesTheSentenceText()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const QString &view : {u"句库"_qs, u"浏览"_qs, u"全文"_qs}) {
            rig.press(view);
            QCoreApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus, qPrintable(view));
            QTest::keyClick(focus, Qt::Key_BracketLeft);
            QVERIFY2(w.session().speedTenths() == 9, qPrintable(view + u" "_qs + focus->objectName()));
            QTest::keyClick(focus, Qt::Key_Backslash);
            QCOMPARE(w.session().speedTenths(), 10);
        }
        auto *text = rig.find<QPlainTextEdit>(u"Text5"_qs);
        rig.press(u"句库"_qs);
        text->setFocus();
        const QString before = text->toPlainText();
        // Tab in the sentence text inserts nothing and moves the focus away.
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(text->toPlainText(), before);
        QVERIFY(!text->hasFocus());
    }

    void thePlanCheckMessageAndTheWayBack()
    {
        WindowRig rig;
        // option11 stored as 0 hides 前课 and enables Combo1(0).
        rig.settings.save(u"tavo"_qs, u"A课本"_qs, u"option11"_qs, u"0"_qs);
        rig.open();
        QVERIFY(!rig.find<QAction>(u"前课"_qs)->isVisible());
        QVERIFY(rig.find<QComboBox>(u"Combo1(0)"_qs)->isEnabled());
        auto *lessons = rig.find<QTreeWidget>(u"ListView1"_qs);
        rig.clickRow(lessons, 1);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView2"_qs)->topLevelItemCount(), 2);
        rig.press(u"浏览"_qs);
        // Choosing lesson 2 and then switching to browse gives one message. The choice returns to
        // lesson 1 with its three sentences.
        QCOMPARE(rig.sink.messages.size(), 1);
        QVERIFY(rig.sink.messages[0].text.startsWith(u"黄金分割记忆法不能自选组别！"_qs));
        QCOMPARE(lessons->indexOfTopLevelItem(lessons->currentItem()), 0);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView2"_qs)->topLevelItemCount(), 3);
    }

    void theCaptionBarStandsInForTheWindowAndNeverQuits()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        QWidget *bar = nullptr;
        // The caption bar is found among the top-level widgets by object name, because it has no
        // parent in the window.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == u"goodgirl22"_qs)
                bar = top;
        QVERIFY(bar);
        QVERIFY(!bar->parent());
        QVERIFY(bar->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        QVERIFY(!bar->isVisible());
        auto *upper = bar->findChild<QLabel *>(u"Label1"_qs);
        auto *lower = bar->findChild<QLabel *>(u"Label2"_qs);
        // The spy records whether Qt ever saw the last window close while the caption bar was
        // shown.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

        rig.press(u"小窗口"_qs);
        QVERIFY(!w.isVisible());
        QVERIFY(bar->isVisible());
        QVERIFY(w.session().miniShown());
        QVERIFY(rig.find<QAction>(u"浏览"_qs)->isChecked());
        // The lines were written while the bar was still hidden.
        QCOMPARE(upper->text(), u"Lesson 1 sentence 1."_qs);
        QCOMPARE(lower->text(), u"第1课第1句。"_qs);
        // Shown with both lines at (40, -1), 720 wide and 44 high, with the focus on Text1.
        QCOMPARE(bar->geometry(), QRect(40, -1, 720, 44));
        QCOMPARE(bar->focusWidget(), bar->findChild<QWidget *>(u"Text1"_qs));

        // Either line drags the whole bar by the pointer's global movement; release ends it.
        QPoint expected(40, -1);
        for (QLabel *line : {upper, lower}) {
            const QPoint start = bar->pos() + line->geometry().center();
            sendMouse(line, QEvent::MouseButtonPress, start);
            sendMouse(line, QEvent::MouseMove, start + QPoint(50, 30));
            sendMouse(line, QEvent::MouseMove, start + QPoint(60, 70));
            sendMouse(line, QEvent::MouseButtonRelease, start + QPoint(60, 70));
            // This move comes after the release and must not move the bar, so each line adds only
            // its (60, 70).
            sendMouse(line, QEvent::MouseMove, start + QPoint(200, 200));
            expected += QPoint(60, 70);
            QCOMPARE(bar->pos(), expected);
        }

        // Command1 on the bar hides it and brings the learner window back.
        QTest::mouseClick(bar->findChild<QPushButton *>(u"Command1"_qs), Qt::LeftButton);
        QVERIFY(w.isVisible());
        QVERIFY(!bar->isVisible());
        QVERIFY(!w.session().miniShown());

        // Reopened: centred at the top again; without the Chinese line the bar is one line high.
        rig.find<QCheckBox>(u"Check2(1)"_qs)->click();
        rig.press(u"小窗口"_qs);
        QCOMPARE(bar->geometry(), QRect(40, -1, 720, 24));

        // Closed by the window manager (Alt+F4) while the learner window is hidden: the learner
        // window comes back and the program goes on.
        QVERIFY(!w.isVisible());
        bar->close();
        QVERIFY(w.isVisible());
        QVERIFY(!bar->isVisible());
        QVERIFY(!w.session().miniShown());
        // Closing the bar gave no lastWindowClosed signal, so the application has no reason to
        // quit.
        QCOMPARE(lastClosed.size(), 0);
    }

    // A lesson without an exercise text gets a free box: the typing rules have no blanks to fill.
    void anExerciseBoxWithoutExerciseTakesFreeText()
    {
        WindowRig rig;
        QList<CourseRecord> records = courseOf({2});
        // The lesson header gets an empty exercise body, so the exercise box must take plain
        // typing.
        records[0].setBodyText(QString());
        Course course;
        course.resetCourse(rig.env.paths.courseFilePath(u"A课本"_qs), records);
        QVERIFY(course.saveCourse());
        rig.open();
        rig.press(u"习题"_qs);
        auto *answer = rig.find<gui::RichTextBox>(u"RichTextBox1"_qs);
        answer->setFocus();
        QTest::keyClicks(answer, u"My notes."_qs);
        QCOMPARE(answer->text(), u"My notes."_qs);
    }

    void choosingACourseOpensItInPlace()
    {
        WindowRig rig;
        LearnerWindow &w = rig.open();
        // A hard sentence of the course in use; the next course has none of its own.
        rig.clickRow(rig.find<QTreeWidget>(u"ListView2"_qs), 1);
        rig.press(u"难句"_qs);
        auto *hardList = rig.find<QTreeWidget>(u"难句列表"_qs);
        QCOMPARE(hardList->topLevelItemCount(), 1);
        // Picking B课本 in File1 empties the hard list and unchecks 难句, with no message. It also
        // stores file1 = 1 under bookboot.
        rig.clickRow(rig.find<QListWidget>(u"File1"_qs), 1);
        QCOMPARE(hardList->topLevelItemCount(), 0);
        QVERIFY(!rig.find<QAction>(u"难句"_qs)->isChecked());
        QVERIFY(rig.sink.messages.isEmpty());
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"bookboot"_qs, u"file1"_qs), u"1"_qs);
        QVERIFY(w.isVisible());
        QCOMPARE(w.session().courseName(), u"B课本"_qs);
        QCOMPARE(rig.find<QListWidget>(u"File1"_qs)->currentRow(), 1);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView1"_qs)->topLevelItemCount(), 2);
        QCOMPARE(rig.find<QTreeWidget>(u"ListView2"_qs)->topLevelItemCount(), 3);
        // The media control now opens B课本's first lesson file in the data folder.
        QCOMPARE(rig.control->fileName, rig.env.paths.dataFolder() + u"/B课本/第1课.mp3"_qs);
    }

    void volumeSlidersSetTwiceTheirValue()
    {
        WindowRig rig;
        auto mixer = std::make_unique<FakeMixer>();
        mixer->mic = FakeMixer::Bounds{0, 4000};
        rig.open(std::move(mixer));
        auto *speaker = rig.find<QSlider>(u"Slider1(0)"_qs);
        auto *mic = rig.find<QSlider>(u"Slider1(1)"_qs);
        QVERIFY(speaker->isEnabled());
        // A speaker range of 0..65535 gives a slider maximum of 32767 with steps of 1000. A mic
        // range of 0..4000 gives 2000.
        QCOMPARE(speaker->maximum(), 32767);
        QCOMPARE(speaker->singleStep(), 1000);
        QCOMPARE(mic->maximum(), 2000);
        speaker->setValue(1000);
        mic->setValue(1500);
        // Each write is twice the slider value: 1000 → 2000 and 1500 → 3000.
        QCOMPARE(rig.mixer->calls, (QStringList{u"speaker 2000"_qs, u"mic 3000"_qs}));
        QCOMPARE(speaker->toolTip(), u"系统主音量"_qs);
        QCOMPARE(mic->toolTip(), u"麦克风音量"_qs);
    }

    void aMissingMixerLeavesTheSlidersUnset()
    {
        WindowRig rig;
        auto mixer = std::make_unique<FakeMixer>();
        // A failed mixer open disables the sliders and shows only the mixer's single message.
        mixer->openResult = 1;
        rig.open(std::move(mixer));
        QVERIFY(!rig.find<QSlider>(u"Slider1(0)"_qs)->isEnabled());
        QCOMPARE(rig.sink.messages.size(), 1); // the mixer's own message
    }

    void optionControlsWriteTheCourseSettings()
    {
        WindowRig rig;
        rig.open();
        rig.press(u"选项"_qs);
        auto *speak = rig.find<QCheckBox>(u"Check2(2)"_qs);
        // Checking Check2(2) enables and checks Check2(3), and stores 1 under Check23 for A课本.
        speak->click();
        QVERIFY(rig.find<QCheckBox>(u"Check2(3)"_qs)->isEnabled());
        QVERIFY(rig.find<QCheckBox>(u"Check2(3)"_qs)->isChecked());
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"A课本"_qs, u"Check23"_qs), u"1"_qs);
        // Option1(0) enables Combo1(1), hides 后课 and stores option10 = 1.
        rig.find<QRadioButton>(u"Option1(0)"_qs)->click();
        QVERIFY(rig.find<QComboBox>(u"Combo1(1)"_qs)->isEnabled());
        QVERIFY(!rig.find<QAction>(u"后课"_qs)->isVisible());
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"A课本"_qs, u"option10"_qs), u"1"_qs);
        auto *pause = rig.find<QComboBox>(u"Combo3"_qs);
        // setCurrentIndex does not emit textActivated, so the test emits it by hand. That is what
        // stores "2" under combotext3.
        pause->setCurrentIndex(pause->findText(u"2"_qs));
        emit pause->textActivated(u"2"_qs);
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"A课本"_qs, u"combotext3"_qs), u"2"_qs);
        // Day 99 lies outside the plan, so Command5 refuses it with a message.
        rig.find<QLineEdit>(u"Text1"_qs)->setText(u"99"_qs);
        rig.find<QAbstractButton>(u"Command5"_qs)->click();
        QCOMPARE(rig.sink.messages.last().text, u"所设的日期超出计划范围，不能修改！"_qs);
    }
    void speedIsPerCourseAndKeysStepIt()
    {
        WindowRig rig;
        rig.open();
        auto *combo = rig.find<QComboBox>(u"语速"_qs);
        QCOMPARE(combo->accessibleName(), u"语速"_qs);
        QCOMPARE(combo->currentText(), u"1.0×"_qs);
        auto *lessons = rig.find<QTreeWidget>(u"ListView1"_qs);
        lessons->setFocus();
        // Three [ keys from 10 give 7 tenths. The control then plays at 0.7, the combo shows 0.7×,
        // and 0.7 is stored for this course.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(lessons, Qt::Key_BracketLeft);
        QCOMPARE(rig.window->session().speedTenths(), 7);
        QCOMPARE(rig.control->speed, 0.7);
        QCOMPARE(combo->currentText(), u"0.7×"_qs);
        const QString course = rig.window->session().courseName();
        QCOMPARE(rig.settings.get(u"tavo"_qs, course, u"speed"_qs, {}), u"0.7"_qs);
        // Typed into the sentence text, not taken as a speed key.
        auto *text = rig.find<QPlainTextEdit>(u"Text5"_qs);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Backslash);
        QCOMPARE(rig.window->session().speedTenths(), 7);
        // The same key on the lessons list is a speed key and sets the speed back to 10.
        QTest::keyClick(lessons, Qt::Key_Backslash);
        QCOMPARE(rig.window->session().speedTenths(), 10);
    }

    void lessonGoesOutAsSrt()
    {
        WindowRig rig;
        rig.open();
        const QString out = rig.env.paths.dataFolder() + u"/lesson.srt"_qs;
        // The file dialog answers with this path, so the export writes there.
        rig.dialogs.answers = {out};
        rig.press(u"导出字幕"_qs);
        QString error;
        const auto cues = readSubtitleFile(out, &error);
        QVERIFY2(cues, qPrintable(error));
        // Three cues, one per sentence of lesson 1. The second starts at 2000 ms (label 20), and
        // its text puts the English and Chinese lines on two lines.
        QCOMPARE(cues->size(), 3);
        QCOMPARE(cues->at(1).startMs, 2000);
        QCOMPARE(cues->at(1).text, u"Lesson 1 sentence 2.\n第1课第2句。"_qs);
    }
};

QTEST_MAIN(LearnerWindowTest)
#include "learner_window_test.moc"

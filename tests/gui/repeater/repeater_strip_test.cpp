// The repeater window's playback controls offscreen: the strip's markers, the wait window, the
// hot keys F8 to F12 and the "播放" button.

#include "gui/repeater/repeater_window.h"

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "core/repeater/library_codec.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/library_shape.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTest>

using namespace lirra;

namespace {

// Builds a mono WAV of samples 16-bit samples alternating -20000 and +20000, each written low byte
// first; the data size is two bytes a sample, e.g. 8000 for wav(4000). Only the channel count and
// data size are set on the header.
QByteArray wav(int samples)
{
    WavHeader header;
    header.format.channels = 1;
    header.dataBytes = quint32(samples * 2);
    QByteArray bytes = header.toBytes();
    for (int i = 0; i < samples; ++i) {
        // Odd samples are positive and even ones negative.
        const auto v = qint16((i % 2 ? 1 : -1) * 20000);
        bytes.append(char(v & 0xff));
        bytes.append(char((v >> 8) & 0xff));
    }
    return bytes;
}

// Writes a library of the given shape with an empty media file per lesson, then opens the window
// with a fake 10-second player and a fake decoder; once built, the window is decoding until
// finishDecoding.
struct StripRig {
    test::TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    test::RecordingMessageSink sink;
    test::FakeFileDialogs dialogs;
    test::FakeLauncher launcher;
    test::FakeClipPlayer *player = nullptr;
    test::FakeMp3Decoder *decoder = nullptr;
    std::unique_ptr<RepeaterWindow> window;

    // Default: lesson A with marks at 000:000, 000:030 and 000:060, lesson B with one. Marks read
    // minutes:tenths, so on the 10 s clip 000:030 is 3000 ms, 30% across the strip.
    explicit StripRig(const QString &shape = QStringLiteral("A(000:000,000:030,000:060) B(000:000)"))
    {
        env.paths.ensureFolders();
        LibraryContent content = test::libraryOfShape(shape);
        const LibraryTree tree(content);
        // childrenOf(-1) gives the top-level lessons; each gets an empty file named by its
        // caption, and the caption becomes that file's full path before the library is encoded.
        for (qsizetype lesson : tree.childrenOf(-1)) {
            const QString path = env.paths.mediaFolder() + QLatin1Char('/') + content.nodes.at(lesson).captionText();
            QFile media(path);
            media.open(QIODevice::WriteOnly);
            content.nodes[lesson].setCaptionText(path);
        }
        writeFileAtomically(env.paths.defaultLibraryPath(), encodeLibrary(content));
        RepeaterWindow::Ports ports;
        auto fakePlayer = std::make_unique<test::FakeClipPlayer>();
        // Raw pointers are taken before the unique_ptrs move into ports; they stay valid while
        // window lives, and window, declared last, is destroyed first.
        player = fakePlayer.get();
        // The length that every mark, strip position and seek below is scaled by.
        player->lengthMs = 10000;
        ports.clipPlayer = std::move(fakePlayer);
        auto fakeDecoder = std::make_unique<test::FakeMp3Decoder>();
        decoder = fakeDecoder.get();
        ports.decoder = std::move(fakeDecoder);
        ports.messages = &sink;
        ports.dialogs = &dialogs;
        ports.launcher = &launcher;
        window = std::make_unique<RepeaterWindow>(env.paths, settings, std::move(ports));
        window->resize(1600, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T>
    T *child(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    // Ends the decoding in progress; the waveform is read on another thread, and the decoding
    // counts as done once it is drawn.
    void finishDecoding()
    {
        decoder->finish(wav(4000));
        QTRY_VERIFY(!window->controller().decoding());
    }
    QDialog *waitWindow() const { return child<QDialog>("Waitfo"); }
    QWidget *strip() const { return child<QWidget>("Picture5"); }
    QList<QLabel *> markers() const
    {
        QList<QLabel *> shown;
        // Collects Label2(1), Label2(2) and so on, stopping at the first missing name; Label2(0)
        // is never among them.
        for (int i = 1; QLabel *m = child<QLabel>(QStringLiteral("Label2(%1)").arg(i)); ++i)
            shown << m;
        return shown;
    }
};

} // namespace

class RepeaterStripTest : public QObject {
    Q_OBJECT
private slots:
    void waitWindowCoversTheDecoding()
    {
        StripRig r;
        QDialog *wait = r.waitWindow();
        QVERIFY(wait);
        QVERIFY(wait->isVisible());
        QCOMPARE(wait->windowTitle(), QStringLiteral("运行提示"));
        // Not modal: the repeater's own controls are held back, its close still comes through.
        QCOMPARE(wait->windowModality(), Qt::NonModal);
        QVERIFY(!r.window->centralWidget()->isEnabled());
        // Neither a minimize nor a maximize button.
        QVERIFY(!(wait->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(wait->findChild<QLabel *>()->text() == QStringLiteral("正在解码MP3文件，请稍候……"));
        // Progress 0.5 shows as 500, so the bar counts to 1000.
        emit r.decoder->mp3_progress(0.5);
        QCOMPARE(wait->findChild<QProgressBar *>()->value(), 500);
        r.finishDecoding();
        QVERIFY(!wait->isVisible());
        QVERIFY(r.window->centralWidget()->isEnabled());
        QVERIFY(!r.window->controller().waveform().isEmpty());
        // One wait window, whatever the decodings.
        QCOMPARE(r.window->findChildren<QDialog *>("Waitfo").size(), 1);
    }

    void markersFollowTheLessonsMarks()
    {
        StripRig r;
        r.finishDecoding();
        // A's three marks give three markers.
        QCOMPARE(r.markers().size(), 3);
        QVERIFY(!r.child<QLabel>("Label2(0)")->isVisible());
        QLabel *second = r.markers().at(1);
        // A marker is 3 pixels wide and 44 high, one pixel above the strip's top, and yellow until
        // selected.
        QCOMPARE(second->size(), QSize(3, 44));
        QCOMPARE(second->y(), -1);
        QCOMPARE(second->cursor().shape(), Qt::SizeHorCursor);
        QVERIFY(!second->accessibleName().isEmpty());
        QCOMPARE(second->palette().color(QPalette::Window), QColor(Qt::yellow));

        // Pressing a marker selects its sentence: red.
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(r.markers().at(1)->palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(r.player->clip_get_position(), 3000);

        // Another lesson: its own markers only.
        r.window->controller().selectNode(5);
        QCOMPARE(r.markers().size(), 1);
    }

    void manyMarkersAreMadeAcrossEventLoopTurns()
    {
        QStringList marks;
        // Marks 000:000 to 000:098, one tenth apart; arg pads each number to three digits, 7 to
        // "007".
        for (int tenths = 0; tenths < 99; ++tenths)
            marks << QStringLiteral("000:%1").arg(tenths, 3, 10, QLatin1Char('0'));
        StripRig r("A(" + marks.join(',') + ")");
        r.decoder->finish(wav(4000));
        // Markers appear over several event loop turns, so the count is polled until all 99 are
        // there.
        QTRY_COMPARE(r.markers().size(), 99);
        // In mark order, each after the one before.
        const QList<QLabel *> shown = r.markers();
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown.at(i)->x() >= shown.at(i - 1)->x() && shown.at(i)->isVisible());
        // The last mark, 9.8 s of 10 s, stands past nine tenths of the strip width.
        QVERIFY(shown.last()->x() > r.strip()->width() * 9 / 10);
    }

    void stripPressesAddAndPick()
    {
        StripRig r;
        r.finishDecoding();
        const int width = r.strip()->width();
        // Right button halfway: a mark near 000:050.
        QTest::mouseClick(r.strip(), Qt::RightButton, {}, QPoint(width / 2, 20));
        // Halfway across 10 s is 5000 ms; one new marker makes four.
        QCOMPARE(r.markers().size(), 4);
        // Shift with the left button adds one too, near a quarter, 000:025.
        QTest::mouseClick(r.strip(), Qt::LeftButton, Qt::ShiftModifier, QPoint(width / 4, 20));
        QCOMPARE(r.markers().size(), 5);
        // A plain left click picks.
        QTest::mouseClick(r.strip(), Qt::LeftButton, {}, QPoint(width * 9 / 10, 20));
        QCOMPARE(r.markers().size(), 5);
        QCOMPARE(r.markers().last()->palette().color(QPalette::Window), QColor(Qt::red));
    }

    // Each row repeats the test with modifiers held, which must not change what F8 to F12 do.
    void functionKeysWhateverTheModifiers_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("none") << Qt::KeyboardModifiers();
        QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("ctrl+alt") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
    }
    void functionKeysWhateverTheModifiers()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        StripRig r;
        r.finishDecoding();
        QWidget *reader = r.child<QWidget>("RichTextBox2");
        reader->setFocus();
        QAction *play = r.child<QAction>("播放");
        // A playing player checks 播放; F8 then pauses it and unchecks 播放.
        r.player->setState(ClipPlayer::Playing);
        QVERIFY(play->isChecked());
        QTest::keyClick(reader, Qt::Key_F8, modifiers);
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Paused));
        QVERIFY(!play->isChecked());
        // At 4500 ms F12 adds a fourth marker and the player plays on; F9 then seeks to 3000, the
        // 000:030 mark before that position.
        r.player->advanceTo(4500);
        QTest::keyClick(reader, Qt::Key_F12, modifiers);
        QCOMPARE(r.markers().size(), 4);
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Playing));
        QTest::keyClick(reader, Qt::Key_F9, modifiers);
        QCOMPARE(r.player->clip_get_position(), 3000);
    }

    // During decoding, function key 8 is not acted on: the paused player stays paused.
    void noInputWhileDecoding()
    {
        StripRig r;
        QVERIFY(r.window->controller().decoding());
        r.player->setState(ClipPlayer::Paused);
        r.window->controller().functionKeyPressed(8);
        QCOMPARE(r.player->clip_get_state(), int(ClipPlayer::Paused));
    }

    void positionSliderAndLines()
    {
        StripRig r;
        r.finishDecoding();
        // Set after decoding; the slider follows the player, with maximum 90000 and value 83456.
        r.player->lengthMs = 90000;
        r.player->advanceTo(83456);
        auto *slider = r.child<QSlider>("RealAudio1");
        QVERIFY(slider);
        QCOMPARE(slider->parentWidget()->objectName(), QStringLiteral("Picture4"));
        QCOMPARE(slider->maximum(), 90000);
        QCOMPARE(slider->value(), 83456);
        // Times read minutes:tenths: 83456 ms is 1 min 23.456 s, 234.56 tenths, shown rounded as
        // 001:235; 90000 ms is 001:300.
        QCOMPARE(r.child<QLabel>("Label4")->text(), QStringLiteral("▲播放位置/总长度： 001:235 / 001:300"));
        QVERIFY(r.child<QLabel>("Label3")->text().startsWith(QStringLiteral("▲媒体文件：")));
        // A page step down moves the slider, and once events are processed the player's position
        // equals the slider's value.
        slider->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCoreApplication::processEvents();
        QCOMPARE(r.player->clip_get_position(), slider->value());
    }
};

QTEST_MAIN(RepeaterStripTest)
#include "repeater_strip_test.moc"

// The repeater's playback on the real player (mpv, no sound output) and decoder (FFmpeg): a
// small generated lesson is shown and one of its sentences chosen, as a user would.

#include "core/common/atomic_file.h"
#include "core/common/qt_timer_factory.h"
#include "core/common/system_clock.h"
#include "core/common/thread_pool_runner.h"
#include "core/repeater/library_codec.h"
#include "core/repeater/repeater_controller.h"
#include "media/ffmpeg/ffmpeg_mp3_decoder.h"
#include "media/media_fixture.h"
#include "media/mpv/mpv_clip_player.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_lesson_text.h"
#include "support/library_shape.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QtTest>

using namespace lirra;

namespace {
// A strip whose clip area is 15 000 twips wide from x = 45.
constexpr int StripWidthTwips = 15150;

// A library of one lesson of `shape` whose media file `name` holds `tone`, in a throw-away data
// folder, with the controller's ports that are not media.
struct OneLesson {
    test::TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    test::RecordingMessageSink sink;
    test::FakeFileDialogs dialogs;
    test::FakeLessonText texts;
    test::FakeLauncher launcher;
    QtTimerFactory timers;
    SystemClock clock;

    bool write(const QString &name, const test::ToneSpec &tone, const QString &shape)
    {
        const QString clip = env.paths.mediaFolder() + QLatin1Char('/') + name;
        if (!env.paths.ensureFolders() || !test::writeTone(clip, tone))
            return false;
        LibraryContent content = test::libraryOfShape(shape);
        content.nodes[0].setCaptionText(clip);
        return writeFileAtomically(env.paths.defaultLibraryPath(), encodeLibrary(content));
    }
};
} // namespace

class RepeaterMediaPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void lessonGetsWaveformMarkersAndItsSentenceRepeats()
    {
        OneLesson l;
        test::ToneSpec tone;
        tone.durationMs = 3000;
        QVERIFY(l.write(QStringLiteral("第1课.mp3"), tone, QStringLiteral("L(000:000,000:010,000:020)")));
        media::MpvClipPlayer player({{QStringLiteral("ao"), QStringLiteral("null")}});
        media::FfmpegMp3Decoder decoder;
        ThreadPoolRunner runner;
        RepeaterController c(l.env.paths, l.settings, l.sink, l.dialogs, l.texts, l.launcher, player, &decoder,
                             l.timers, l.clock);
        c.setMediaRunner(&runner);
        c.setStripWidth(StripWidthTwips);
        QSignalSpy decoding(&c, &RepeaterController::decodingChanged);

        // The lesson: decoded, its waveform read on the runner, its markers laid once mpv knows
        // the length.
        c.load();
        QVERIFY(c.decoding());
        QTRY_VERIFY_WITH_TIMEOUT(!c.decoding(), 4000);
        QCOMPARE(decoding.count(), 2);
        QVERIFY(l.dialogs.requests.isEmpty());
        // About one line every 2 twips.
        QVERIFY2(qAbs(c.waveform().size() - StripWidthTwips / 2) < StripWidthTwips / 20,
                 qPrintable(QString::number(c.waveform().size())));
        const auto loudest = std::max_element(c.waveform().begin(), c.waveform().end(),
                                              [](const WaveformLine &a, const WaveformLine &b) {
                                                  return a.bottomTwips < b.bottomTwips;
                                              });
        QVERIFY2(loudest->bottomTwips > 300 + 100, "the tone is drawn at about half of full scale");
        QTRY_COMPARE_WITH_TIMEOUT(c.markers().size(), 3, 2000);
        // The encoder may pad the sound a little.
        QVERIFY2(qAbs(player.clip_get_length() - 3000) <= 100, qPrintable(QString::number(player.clip_get_length())));
        QCOMPARE(c.markers().at(0).leftTwips, 45.0);
        QVERIFY(qAbs(c.markers().at(1).leftTwips - (45 + 15000 / 3.0)) < 100);

        // The sentence from 1.0 s to 2.0 s: the player plays it and comes back to its start.
        const qsizetype mark = c.document().tree().childrenOf(0)[1];
        qint32 furthest = 0;
        bool cameBack = false;
        connect(&player, &ClipPlayer::clip_position_changed, this, [&](qint32 positionMs) {
            if (furthest >= 1500 && positionMs < furthest - 300)
                cameBack = true;
            furthest = std::max(furthest, positionMs);
        });
        c.selectNode(mark + 1);
        QCOMPARE(c.markers().at(1).selected, true);
        if (player.clip_get_state() == ClipPlayer::Paused)
            player.clip_play();
        QTRY_VERIFY_WITH_TIMEOUT(cameBack, 3000);
        QVERIFY2(furthest <= 2000 + 100, qPrintable(QString::number(furthest)));
        QCOMPARE(decoder.lastError(), QString());
        QVERIFY(l.sink.messages.isEmpty());
    }

    // A video lesson plays once: at its end it is opened again and waits, paused, at its start, as
    // a sound lesson does; 播放 plays it once more.
    void videoLessonPlaysOnceAndWaitsAtItsStart()
    {
        OneLesson l;
        test::ToneSpec tone;
        tone.durationMs = 600;
        tone.withVideo = true;
        QVERIFY(l.write(QStringLiteral("第2课.mpg"), tone, QStringLiteral("L")));
        media::MpvClipPlayer player({{QStringLiteral("ao"), QStringLiteral("null")},
                                     {QStringLiteral("ao-null-untimed"), QStringLiteral("yes")}});
        RepeaterController c(l.env.paths, l.settings, l.sink, l.dialogs, l.texts, l.launcher, player, nullptr, l.timers,
                             l.clock);
        QSignalSpy opened(&player, &ClipPlayer::clip_opened);

        c.load(); // the first lesson shown plays at once
        QTRY_VERIFY_WITH_TIMEOUT(opened.count() >= 1, 4000);
        QVERIFY2(player.clip_get_size().width() >= 2, "the clip has pictures");
        for (int end = 2; end <= 3; ++end) {
            QTRY_COMPARE_WITH_TIMEOUT(opened.count(), end, 4000);
            QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Paused), 2000);
            QVERIFY(!c.playButtonDown());
            QCOMPARE(player.clip_get_position(), 0);
            c.functionKeyPressed(8);
            QVERIFY(ClipPlayer::countsAsPlaying(player.clip_get_state()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 4, 4000);
        QCOMPARE(opened.count(), 4);
        QVERIFY(l.sink.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(RepeaterMediaPlaybackTest)
#include "repeater_media_playback_test.moc"

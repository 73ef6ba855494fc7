// The sentence loop on the real multimedia control (mpv) and the real speech voice (espeak-ng):
// a generated two-sentence lesson is played with its Chinese lines read after the English.

#include "core/common/qt_timer_factory.h"
#include "core/common/std_random_source.h"
#include "core/common/system_clock.h"
#include "core/learner/course.h"
#include "core/learner/learner_session.h"
#include "media/espeak/espeak_speech_voice.h"
#include "media/media_fixture.h"
#include "media/mpv/mpv_multimedia_control.h"
#include "support/fixed_time_of_day.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QtTest>

using namespace lirra;

class SentenceLoopPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void playsBothSentencesWithSpeechAndStopsAtEachEnd()
    {
        test::TempEnv env;
        QVERIFY(env.paths.ensureFolders());
        const QString course = QStringLiteral("课本");
        QVERIFY(QDir().mkpath(env.paths.courseMediaFolder(course)));
        test::ToneSpec tone;
        tone.durationMs = 2000;
        QVERIFY(test::writeTone(env.paths.courseMediaFolder(course) + QStringLiteral("/第1课.mp3"), tone));
        // Record 0 is the lesson header naming the MP3. Each later record's body joins the English
        // sentence and its Chinese line, which the session splits into lines().english and
        // speechText().
        QList<CourseRecord> records(3);
        records[0].kind = CourseRecord::KindLessonHeader;
        records[0].setLabelText(QStringLiteral("第1课.mp3"));
        records[1].setLabelText(QStringLiteral("2"));
        records[1].setBodyText(QStringLiteral("The first sentence.第一句。"));
        records[2].setLabelText(QStringLiteral("9"));
        records[2].setBodyText(QStringLiteral("The second sentence.第二句。"));
        Course file;
        file.resetCourse(env.paths.courseFilePath(course), records);
        QVERIFY(file.saveCourse());

        // ao=null gives mpv no audio output device, so playback runs without sound hardware.
        media::MpvMultimediaControl control({{QStringLiteral("ao"), QStringLiteral("null")}});
        media::EspeakSpeechVoice voice;
        QtTimerFactory timers;
        SystemClock clock;
        test::FixedTimeOfDay timeOfDay;
        StdRandomSource random;
        test::RecordingMessageSink sink;
        const SettingsStore settings(env.paths.configFolder());
        settings.save(QStringLiteral("tavo"), course, QStringLiteral("Check22"), QStringLiteral("1"));
        LearnerSession session({control, voice, timers, clock, timeOfDay, random, sink, settings, env.paths});
        session.load();
        session.setCheck(3, false); // the Chinese line after the English

        // Positions seen while the first sentence plays never pass its end (0.9 s).
        qint32 furthest = 0;
        // Each status signal received while row 0 plays raises furthest, so the check after the
        // second sentence starts covers every position seen during the first.
        connect(&control, &MultimediaControl::mci_status, this, [&] {
            if (session.selectedSentenceRow() == 0 && control.mci_mode() == MultimediaControl::ModePlaying)
                furthest = std::max(furthest, control.mci_position());
        });
        QTRY_COMPARE_WITH_TIMEOUT(session.loop().state(), SentenceLoop::State::Playing, 5000);
        QCOMPARE(session.lines().english, QStringLiteral("The first sentence."));
        // While the first sentence's Chinese line is spoken, the selection has already moved to
        // row 1, but speechText is still that line.
        QTRY_COMPARE_WITH_TIMEOUT(session.loop().state(), SentenceLoop::State::SpeakingAfter, 5000);
        QCOMPARE(session.selectedSentenceRow(), 1);
        QCOMPARE(session.loop().speechText(), QStringLiteral("第一句。"));
        QTRY_COMPARE_WITH_TIMEOUT(session.lines().english, QStringLiteral("The second sentence."), 10000);
        QVERIFY(furthest <= 900);
        // The last sentence ends 100 ms before the sound's end; then the first comes round again.
        QTRY_COMPARE_WITH_TIMEOUT(session.selectedSentenceRow(), 0, 10000);
        // The second sentence ends 100 ms before the sound's end: for a length of 2000 ms,
        // endMsOf(1) is 1900.
        QCOMPARE(session.loop().endMsOf(1), std::optional<qint64>(control.mci_length() - 100));
        // Once the loop has come round to row 0, the header record's learnedCount must have
        // reached at least 2, and no message may have been shown.
        QVERIFY(session.course().records()[0].learnedCount >= 2);
        QVERIFY(sink.messages.isEmpty());
        // unload runs while every service that the session was given is still alive.
        session.unload();
    }
};

QTEST_GUILESS_MAIN(SentenceLoopPlaybackTest)
#include "sentence_loop_playback_test.moc"

// The learner's media closed after an own-voice take on a machine without a sound server: SDL's
// disk driver is the microphone and its dummy output, and libmpv finds no desktop output. The
// players, and with them every owner of SDL's audio subsystem, go in the order the window lets
// them go; nothing may wait on another owner, so the close finishes (a watchdog ends a hang).

#include "core/learner/own_voice.h"
#include "media/media_fixture.h"
#include "media/mpv/mpv_multimedia_control.h"
#include "support/manual_timer.h"
#include "support/temp_env.h"

#include <QFile>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace lirra;

class CloseAfterTakeTest : public QObject {
    Q_OBJECT
private slots:
    void closesAfterATake();
};

void CloseAfterTakeTest::closesAfterATake()
{
    test::TempEnv env;
    const QString mic = env.file(QStringLiteral("mic.raw"));
    QFile in(mic);
    QVERIFY(in.open(QIODevice::WriteOnly) && in.write(QByteArray(44100, char(16))) == 44100);
    in.close();
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(env.file(QStringLiteral("out.raw"))));
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(mic));
    const QString lesson = env.file(QStringLiteral("lesson.wav"));
    test::ToneSpec tone;
    tone.durationMs = 3000;
    QVERIFY(test::writeTone(lesson, tone));

    // A close that hangs fails here instead of at the test runner's time limit.
    std::mutex mutex;
    std::condition_variable closedChanged;
    bool closed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!closedChanged.wait_for(lock, std::chrono::seconds(60), [&] { return closed; }))
            qFatal("closing the players after a take did not finish within 60 s");
    });

    // The program's own player options: no audio output is named here.
    auto lessonControl = std::make_unique<media::MpvMultimediaControl>();
    auto recordingControl = std::make_unique<media::MpvMultimediaControl>();
    test::ManualTimerFactory timers;
    auto voice = std::make_unique<OwnVoice>(*recordingControl, timers, env.file(QStringLiteral("recorder.wav")));
    lessonControl->mci_file_name(lesson);
    QVERIFY(lessonControl->mci_command(QStringLiteral("Open")));
    QVERIFY(lessonControl->mci_command(QStringLiteral("play")));
    QTRY_COMPARE_WITH_TIMEOUT(lessonControl->mci_mode(), MultimediaControl::ModePlaying, 5000);
    voice->startRecording();
    QCOMPARE(recordingControl->mci_mode(), MultimediaControl::ModeRecording);
    QTRY_VERIFY_WITH_TIMEOUT(recordingControl->mci_length() >= 300, 5000);
    voice->stopRecording();
    QVERIFY(voice->playButtonEnabled());
    voice->play(); // the take plays while the window closes

    voice.reset();
    lessonControl.reset();
    recordingControl.reset();
    {
        const std::lock_guard lock(mutex);
        closed = true;
    }
    closedChanged.notify_one();
    watchdog.join();
}

QTEST_GUILESS_MAIN(CloseAfterTakeTest)
#include "close_after_take_test.moc"

#include "media/espeak/espeak_speech_voice.h"
#include "media/espeak/espeak_synthesis.h"
#include "support/temp_env.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <thread>

using namespace lirra;
using media::EspeakSpeechVoice;

namespace {

// Holds the speech library on a thread of its own from construction until release(), so that no
// synthesis can run meanwhile. Should nobody release it, it lets go by itself after a generous
// limit, so that a call that waits for the library fails instead of hanging.
class LibraryHold {
public:
    LibraryHold()
        : m_thread([this] {
              auto library = media::holdSpeechLibrary();
              std::unique_lock lock(m_mutex);
              m_holding = true;
              m_changed.notify_all();
              if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_released; }))
                  m_wentByItself = true;
          })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~LibraryHold() { release(); }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    bool wentByItself()
    {
        std::lock_guard lock(m_mutex);
        return m_wentByItself;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    bool m_wentByItself = false;
    std::thread m_thread; // last: started once the members above exist
};

} // namespace

class EspeakSpeechVoiceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listsTheMandarinVoiceAsSimplified();
    void speaksAsynchronously_data();
    void speaksAsynchronously();
    void createSilencesSpeechInProgress();

private:
    test::TempEnv m_env;
};

void EspeakSpeechVoiceTest::initTestCase()
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_env.file(QStringLiteral("speech.raw"))));
}

void EspeakSpeechVoiceTest::listsTheMandarinVoiceAsSimplified()
{
    EspeakSpeechVoice voice;
    const QList<VoiceInfo> voices = voice.tts_voices();
    QVERIFY(voices.size() > 10);
    const VoiceInfo *firstSimplified = nullptr;
    for (const VoiceInfo &v : voices) {
        if (v.description.contains(QLatin1String("Simplified"))) {
            firstSimplified = &v;
            break;
        }
    }
    QVERIFY(firstSimplified);
    QCOMPARE(firstSimplified->id, QStringLiteral("cmn"));
    QVERIFY(voice.tts_select_voice(QStringLiteral("cmn")));
    QVERIFY(!voice.tts_select_voice(QStringLiteral("no-such-voice")));
    QVERIFY(!voice.lastError().isEmpty());
}

void EspeakSpeechVoiceTest::speaksAsynchronously_data()
{
    QTest::addColumn<QString>("voiceId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("makesSound"); // false: only the end event matters
    QTest::newRow("default voice") << "" << "Good morning, how are you?" << true;
    QTest::newRow("Mandarin") << "cmn" << QStringLiteral("你好，今天天气很好。") << true;
    QTest::newRow("empty text") << "" << "" << false;
}

void EspeakSpeechVoiceTest::speaksAsynchronously()
{
    QFETCH(QString, voiceId);
    QFETCH(QString, text);
    QFETCH(bool, makesSound);
    EspeakSpeechVoice voice;
    QSignalSpy ended(&voice, &SpeechVoice::tts_end_stream);
    if (!voiceId.isEmpty())
        QVERIFY(voice.tts_select_voice(voiceId));
    // With the library held nothing can be synthesised: the call returns all the same, and the
    // end is reported later, through the event loop, not from inside the call.
    LibraryHold hold;
    const int stream = voice.tts_speak(text, 1);
    QVERIFY(!hold.wentByItself());
    QVERIFY(stream > 0);
    QVERIFY(voice.tts_is_speaking());
    QVERIFY(ended.isEmpty());
    hold.release();
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), stream);
    if (makesSound)
        QVERIFY(ended.at(0).at(1).toLongLong() > 22050 / 2); // more than half a second
    QVERIFY(!voice.tts_is_speaking());
}

void EspeakSpeechVoiceTest::createSilencesSpeechInProgress()
{
    EspeakSpeechVoice voice;
    QSignalSpy ended(&voice, &SpeechVoice::tts_end_stream);
    voice.tts_speak(QStringLiteral("This is a rather long sentence that takes a while to say."), 1);
    voice.tts_create();
    QVERIFY(!voice.tts_is_speaking());
    QVERIFY(!ended.wait(1000));
    // The fresh voice speaks again.
    const int stream = voice.tts_speak(QStringLiteral("Again."), 1);
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), stream);
}

QTEST_GUILESS_MAIN(EspeakSpeechVoiceTest)
#include "espeak_speech_voice_test.moc"

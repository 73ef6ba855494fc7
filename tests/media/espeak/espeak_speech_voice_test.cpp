#include "media/espeak/espeak_speech_voice.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using media::EspeakSpeechVoice;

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
    QElapsedTimer call;
    call.start();
    const int stream = voice.tts_speak(text, 1);
    QVERIFY(call.elapsed() < 50);
    QVERIFY(stream > 0);
    QVERIFY(voice.tts_is_speaking());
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

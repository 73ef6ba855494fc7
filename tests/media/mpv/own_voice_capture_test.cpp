// The own-voice recording end to end: SDL's disk driver is the microphone, fed a known tone; the
// learner's recorder makes the take through the real multimedia control, reads it and draws it.
#include "core/learner/own_voice.h"
#include "core/media/wav_sample_view.h"
#include "media/media_fixture.h"
#include "media/mpv/mpv_multimedia_control.h"
#include "support/manual_timer.h"
#include "support/temp_env.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace lirra;

class OwnVoiceCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void recordsTheFedToneAndDrawsIt();
};

void OwnVoiceCaptureTest::recordsTheFedToneAndDrawsIt()
{
    test::TempEnv env;
    // Half a second of the tone at the take's own format (44 100 Hz, mono, 16-bit), as raw
    // samples for the capture device, which reads them as fast as they are asked for and starts
    // over at the end of its file.
    test::ToneSpec tone;
    tone.durationMs = 500;
    const int toneSamples = tone.sampleRateHz * tone.durationMs / 1000;
    QByteArray fed;
    QList<qint16> toneValues;
    for (int i = 0; i < toneSamples; ++i) {
        const auto v = qint16(std::lround(test::toneValue(tone, i) * 32767));
        toneValues << v;
        fed.append(char(v & 0xff));
        fed.append(char((v >> 8) & 0xff));
    }
    const QString mic = env.file(QStringLiteral("mic.raw"));
    QFile in(mic);
    QVERIFY(in.open(QIODevice::WriteOnly) && in.write(fed) == fed.size());
    in.close();
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(env.file(QStringLiteral("out.raw"))));
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(mic));

    media::MpvMultimediaControl control({{QStringLiteral("ao"), QStringLiteral("null")}});
    test::ManualTimerFactory timers;
    const QString take = env.file(QStringLiteral("recorder.wav"));
    OwnVoice voice(control, timers, take);
    voice.setViewWidthTwips(3000);

    voice.startRecording();
    QCOMPARE(control.mci_mode(), MultimediaControl::ModeRecording);
    QVERIFY(!voice.playButtonEnabled());
    // The whole tone has been captured once the take is as long as it.
    QTRY_VERIFY_WITH_TIMEOUT(control.mci_length() >= tone.durationMs, 5000);
    QSignalSpy ready(&voice, &OwnVoice::takeReady);
    voice.stopRecording();
    QCOMPARE(ready.size(), 1);
    QVERIFY(voice.playButtonEnabled());

    // The take keeps the template's format and begins with exactly the fed tone, at its level.
    WavSampleView samples;
    QVERIFY(samples.open(take));
    QVERIFY(samples.header());
    QCOMPARE(samples.header()->format, (PcmFormat{44100, 1, 16}));
    QCOMPARE(samples.header()->dataBytes, quint32(samples.fileBytes() - 44));
    QVERIFY(samples.sampleCount() >= toneSamples);
    QCOMPARE(voice.sampleCount(), samples.sampleCount());
    QList<qint16> recorded;
    for (int i = 0; i < toneSamples; ++i)
        recorded << samples.sampleAt(i);
    QCOMPARE(recorded, toneValues);

    // Drawn across the view at the tone's level: half of full scale, 163 twips either side.
    const QList<waveform::WaveColumn> columns = voice.columns();
    QVERIFY(columns.size() >= 3000);
    int highest = 0;
    for (const waveform::WaveColumn &c : columns)
        highest = std::max(highest, std::abs(c.halfHeightTwips));
    QVERIFY2(highest > 150 && highest <= 163, qPrintable(QString::number(highest)));
}

QTEST_GUILESS_MAIN(OwnVoiceCaptureTest)
#include "own_voice_capture_test.moc"

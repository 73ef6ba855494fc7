/*
 * Exercises MpvMultimediaControl through its string commands and queried state: ranged playback,
 * status ticks, speed, command spelling, broken sources, opening that does not block, and
 * recording into a WAV template. initTestCase points SDL's audio at its disk driver and writes a
 * ten-second tone that several tests reopen. Each test builds its own control, silent through
 * NullOutput unless the played sound itself is checked. Results that arrive asynchronously, such
 * as length, errors and stops, are polled with the QTRY macros rather than read once.
 */
#include "core/media/wav_header.h"
#include "media/media_fixture.h"
#include "media/ramp_capture.h"
#include "media/mpv/held_http_source.h"
#include "media/mpv/mpv_multimedia_control.h"
#include "support/temp_env.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using media::MpvMultimediaControl;

namespace {
// mpv options that pick the null audio output, so playback runs on its clock with no sound
// reaching a device.
const QMap<QString, QString> NullOutput{{QStringLiteral("ao"), QStringLiteral("null")}};
}

class MpvMultimediaControlTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsAStretchAndStopsAtItsEnd();
    void ticksOnlyWhileOpen();
    void stopsOnTheSampleAtOtherSpeeds_data();
    void stopsOnTheSampleAtOtherSpeeds();
    void commandsInAnyCase_data();
    void commandsInAnyCase();
    void badFilesEndStopped_data();
    void badFilesEndStopped();
    void openAndPlayReturnWhileTheSourceIsOpening();
    void recordsIntoTheOpenedFile();

private:
    // Owns the temporary folder that every file the tests write goes into; m_tone is the tone
    // written once in initTestCase.
    test::TempEnv m_env;
    QString m_tone;
};

void MpvMultimediaControlTest::initTestCase()
{
    // Capture comes from a file through SDL's disk driver, as fast as it is read.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    // The disk driver's playback output lands in the temporary folder, so nothing is written
    // beside the tests.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_env.file(QStringLiteral("out.raw"))));
    m_tone = m_env.file(QStringLiteral("lesson.mp3"));
    test::ToneSpec tone;
    tone.durationMs = 10000;
    QVERIFY(test::writeTone(m_tone, tone));
}

void MpvMultimediaControlTest::playsAStretchAndStopsAtItsEnd()
{
    MpvMultimediaControl control(NullOutput);
    control.mci_update_interval(100);
    control.mci_file_name(m_tone);
    QVERIFY(control.mci_command(QStringLiteral("Open")));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModeStopped);
    // The length is known only once mpv has read the file; 100 ms of slack allows for an encoded
    // tone slightly longer than the 10000 ms asked for.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(control.mci_length() - 10000) <= 100, 5000);

    control.mci_from(2000);
    control.mci_to(2400);
    QVERIFY(control.mci_command(QStringLiteral("play")));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModePlaying);
    // Right after play the position already reads mci_from, before any tick has reported one.
    QCOMPARE(control.mci_position(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(control.mci_position() > 2050, 2000);
    QVERIFY(control.mci_position() <= 2400);
    QTRY_COMPARE_WITH_TIMEOUT(control.mci_mode(), MultimediaControl::ModeStopped, 3000);
    // The stop lands exactly on mci_to, not on the tick after it.
    QCOMPARE(control.mci_position(), 2400);
    // Two more status ticks later, nothing has moved on past the end.
    QSignalSpy ticks(&control, &MultimediaControl::mci_status);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 2000);
    QCOMPARE(control.mci_position(), 2400);

    // mci_from and mci_to apply to one play only: the next goes on from the position.
    control.mci_from(8000);
    QVERIFY(control.mci_command(QStringLiteral("play")));
    // Only mci_from is set for this play; reaching past 8100 shows the earlier mci_to of 2400 no
    // longer applies.
    QTRY_VERIFY_WITH_TIMEOUT(control.mci_position() > 8100, 2000);
    QVERIFY(control.mci_command(QStringLiteral("stop")));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModeStopped);
    const qint32 stoppedAt = control.mci_position();
    ticks.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 2000);
    // After stop the position may settle by a few tens of milliseconds, but no further.
    QVERIFY(qAbs(control.mci_position() - stoppedAt) <= 60);
}

void MpvMultimediaControlTest::stopsOnTheSampleAtOtherSpeeds_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("2.0") << 2.0;
}

void MpvMultimediaControlTest::stopsOnTheSampleAtOtherSpeeds()
{
    // From 1000 to 1500 ms of a ramp: exactly those 4000 samples of the media are played,
    // stretched to 4000 / speed samples of sound; the stop and the position stay in media time.
    QFETCH(double, speed);
    constexpr int RateHz = 8000;
    const QString ramp = m_env.file(QStringLiteral("ramp.wav"));
    // 3 × 8000 = 24000 samples, within the ramp's limit of 32767 since each sample holds its own
    // index.
    QVERIFY(test::writeRampWav(ramp, RateHz, 3 * RateHz));
    const QString heard = m_env.file(QStringLiteral("heard-%1.wav").arg(speed));
    {
        MpvMultimediaControl control(test::pcmCaptureOptions(heard, RateHz));
        control.mci_set_speed(speed);
        // The speed is set before Open, and the getter returns exactly the value set.
        QCOMPARE(control.mci_get_speed(), speed);
        control.mci_update_interval(50);
        control.mci_file_name(ramp);
        QVERIFY(control.mci_command(QStringLiteral("Open")));
        control.mci_from(1000);
        control.mci_to(1500);
        QVERIFY(control.mci_command(QStringLiteral("play")));
        QTRY_COMPARE_WITH_TIMEOUT(control.mci_mode(), MultimediaControl::ModeStopped, 5000);
        QCOMPARE(control.mci_position(), 1500);
        QVERIFY(control.mci_command(QStringLiteral("close")));
    }
    // At 0.5 the 4000 media samples become 4000 / 0.5 = 8000 captured samples; at 2.0 they become
    // 2000.
    QCOMPARE(double(test::readCapturedSamples(heard).size()), 4000 / speed);
}

void MpvMultimediaControlTest::ticksOnlyWhileOpen()
{
    MpvMultimediaControl control(NullOutput);
    QSignalSpy ticks(&control, &MultimediaControl::mci_status);
    control.mci_update_interval(20);
    // No tick within five intervals while no device is open.
    QVERIFY(!ticks.wait(100));
    control.mci_file_name(m_tone);
    QVERIFY(control.mci_command(QStringLiteral("Open")));
    // Once a file is open, ticks arrive every 20 ms; three show they repeat.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 2000);
    QVERIFY(control.mci_command(QStringLiteral("Close")));
    ticks.clear();
    QVERIFY(!ticks.wait(100));
}

void MpvMultimediaControlTest::commandsInAnyCase_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("play");
    QTest::addColumn<QString>("stop");
    QTest::newRow("capitals") << "Open" << "Play" << "Stop";
    QTest::newRow("lower") << "open" << "play" << "stop";
    QTest::newRow("upper") << "OPEN" << "PLAY" << "STOP";
}

void MpvMultimediaControlTest::commandsInAnyCase()
{
    QFETCH(QString, open);
    QFETCH(QString, play);
    QFETCH(QString, stop);
    MpvMultimediaControl control(NullOutput);
    control.mci_file_name(m_tone);
    QVERIFY(control.mci_command(open));
    QVERIFY(control.mci_command(play));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModePlaying);
    QVERIFY(control.mci_command(stop));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModeStopped);
    // An unknown command returns false and leaves a message in lastError.
    QVERIFY(!control.mci_command(QStringLiteral("Rewind")));
    QVERIFY(!control.lastError().isEmpty());
}

void MpvMultimediaControlTest::badFilesEndStopped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<bool>("opens");
    // Only the missing file fails at Open; the other rows open and fail later, when mpv reads
    // them.
    QTest::newRow("missing file") << "missing.mp3" << QByteArray() << false;
    QTest::newRow("zero-length file") << "empty.mp3" << QByteArray("") << true;
    QTest::newRow("text renamed .mp3") << "text.mp3" << QByteArray("No sound here.\n").repeated(60) << true;
    // The .invalid top-level name is reserved and never resolves.
    QTest::newRow("address that does not resolve") << "http://host.invalid/a.mp3" << QByteArray() << true;
}

void MpvMultimediaControlTest::badFilesEndStopped()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QString path = name;
    if (!name.contains(QLatin1String("://"))) {
        path = m_env.file(name);
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    MpvMultimediaControl control(NullOutput);
    control.mci_file_name(path);
    QCOMPARE(control.mci_command(QStringLiteral("Open")), opens);
    // The result is not checked, since play may be accepted or refused depending on how far the
    // failure has got.
    control.mci_command(QStringLiteral("play"));
    // Fifteen seconds leaves room for a name lookup or connection to give up.
    QTRY_VERIFY_WITH_TIMEOUT(!control.lastError().isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(control.mci_mode(), MultimediaControl::ModeStopped, 5000);
    // A source that never loaded reports no length.
    QCOMPARE(control.mci_length(), 0);
}

void MpvMultimediaControlTest::openAndPlayReturnWhileTheSourceIsOpening()
{
    test::HeldHttpSource server;
    QVERIFY(server.isListening());
    MpvMultimediaControl control(NullOutput);
    control.mci_file_name(server.url(QStringLiteral("a.mp3")));
    QVERIFY(control.mci_command(QStringLiteral("Open")));
    QVERIFY(control.mci_command(QStringLiteral("play")));
    // The server has not answered: a call that waited for the opening would have come back only
    // once mpv had given up and closed the connection.
    QVERIFY(server.waitForClient());
    // The request is still unanswered, so Open and play had both returned while mpv was still
    // opening the source.
    QVERIFY(server.clientIsWaiting());
    QVERIFY(control.lastError().isEmpty());

    // Refusing the held request lets the failure reach the control as an error and a stop.
    server.refuse();
    QTRY_VERIFY_WITH_TIMEOUT(!control.lastError().isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(control.mci_mode(), MultimediaControl::ModeStopped, 5000);
    QCOMPARE(control.mci_length(), 0);
}

void MpvMultimediaControlTest::recordsIntoTheOpenedFile()
{
    // Known sound for the capture device: a ramp of 16-bit mono values.
    QByteArray input;
    // 22050 samples of 16 bits, two seconds at 11025 Hz; values run from -15000 to 14999 and are
    // stored low byte first.
    for (int i = 0; i < 11025 * 2; ++i) {
        const qint16 v = qint16((i * 7) % 30000 - 15000);
        input.append(char(v & 0xff));
        input.append(char((v >> 8) & 0xff));
    }
    const QString inPath = m_env.file(QStringLiteral("mic.raw"));
    QFile in(inPath);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(input);
    in.close();
    // Set before the control exists, so the capture device reads this file.
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(inPath));

    const QString take = m_env.file(QStringLiteral("recorder.wav"));
    WavHeader templateHeader;
    templateHeader.format = PcmFormat{11025, 1, 16};
    // 11025 Hz × 2 bytes × 2 s = 44100 bytes.
    templateHeader.dataBytes = 44100; // 2.0 s
    QFile t(take);
    QVERIFY(t.open(QIODevice::WriteOnly));
    // The header plus 44100 zero bytes make a template whose length reads as 2000 ms.
    t.write(templateHeader.toBytes() + QByteArray(44100, '\0'));
    t.close();

    MpvMultimediaControl control(NullOutput);
    control.mci_update_interval(100);
    // Close with nothing open still succeeds.
    QVERIFY(control.mci_command(QStringLiteral("Close")));
    control.mci_file_name(take);
    QVERIFY(control.mci_command(QStringLiteral("Open")));
    QTRY_COMPARE_WITH_TIMEOUT(control.mci_length(), 2000, 5000); // the template's length
    QVERIFY2(control.mci_command(QStringLiteral("Record")), qPrintable(control.lastError()));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModeRecording);
    QTRY_VERIFY_WITH_TIMEOUT(control.mci_length() >= 500, 5000);
    QVERIFY(control.mci_command(QStringLiteral("Stop")));
    QCOMPARE(control.mci_mode(), MultimediaControl::ModeStopped);
    QVERIFY(control.mci_command(QStringLiteral("Save")));

    QFile saved(take);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const auto header = WavHeader::parse(bytes);
    QVERIFY(header);
    QCOMPARE(header->format, templateHeader.format);
    // The data follows a 44-byte header and fills the rest of the file.
    QCOMPARE(qsizetype(header->dataBytes), bytes.size() - 44);
    // 11025 bytes is half a second at 22050 bytes per second.
    QVERIFY(header->dataBytes >= 11025); // at least half a second
    // The disk driver starts over when its file ends: compare the first pass.
    const qsizetype compared = qMin(bytes.size() - 44, input.size());
    // The take must match the fed samples byte for byte.
    QCOMPARE(bytes.mid(44, compared), input.left(compared));
    // After "Save" the device reports the take's length, not the template's, and keeps it.
    const qint32 takeMs = qint32(qint64(header->dataBytes) * 1000 / 22050);
    QCOMPARE(control.mci_length(), takeMs);

    // The take plays back through the same control, with its own length.
    QVERIFY(control.mci_command(QStringLiteral("close")));
    QVERIFY(control.mci_command(QStringLiteral("Open")));
    QVERIFY(control.mci_command(QStringLiteral("Play")));
    // A millisecond of slack absorbs rounding between the header's byte count and mpv's duration.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(control.mci_length() - takeMs) <= 1, 3000);
}

// The tests need an event loop for timers and signals but no widgets.
QTEST_GUILESS_MAIN(MpvMultimediaControlTest)
#include "mpv_multimedia_control_test.moc"

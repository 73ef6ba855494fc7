/*
 * Exercises MpvClipPlayer through the ClipPlayer signals and getters. Each test builds a player
 * from an mpv option map and gives it a source, usually waiting for clip_opened. It then drives
 * play, pause, seek, loop and speed calls and checks the states, positions and errors reported.
 * Sources come from the media fixture, cached by file name in one temporary directory, from a ramp
 * writer, and from a local HTTP server that holds the connection unanswered. Where exact samples
 * matter, mpv's output goes to a WAV file that is read back only after the player is destroyed.
 */
#include "media/media_fixture.h"
#include "media/ramp_capture.h"
#include "media/mpv/held_http_source.h"
#include "media/mpv/mpv_clip_player.h"
#include "support/file_bytes.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using media::MpvClipPlayer;
using test::fileBytes;

namespace {

// ao=null makes mpv discard the sound; the untimed option lets that output take sound as fast as
// mpv produces it instead of at real-time pace.
QMap<QString, QString> nullOutput(bool untimed = false)
{
    QMap<QString, QString> options{{QStringLiteral("ao"), QStringLiteral("null")}};
    if (untimed)
        options.insert(QStringLiteral("ao-null-untimed"), QStringLiteral("yes"));
    return options;
}

// Argument 1 of each clip_state_changed emission is the new state; this collects them in emission
// order.
QList<int> newStates(const QSignalSpy &spy)
{
    QList<int> states;
    for (const auto &args : spy)
        states << args.at(1).toInt();
    return states;
}

} // namespace

// QtTest runs the private slots in declaration order on one object, so files made by makeTone in
// an earlier test are found and reused by later ones.
class MpvClipPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsToTheEndWithStatesAndPositions();
    void seeksExactlyAndPauses();
    void stopReturnsToTheStart();
    void loopRepeatsTheStretch();
    void seeksAndRepeatsOnTheExactSample_data();
    void seeksAndRepeatsOnTheExactSample();
    void keepsPitchAndMediaTimeAtOtherSpeeds_data();
    void keepsPitchAndMediaTimeAtOtherSpeeds();
    void reportsThePictureSize_data();
    void reportsThePictureSize();
    void badSourcesEndStoppedWithAnError_data();
    void badSourcesEndStoppedWithAnError();
    void callsReturnWhileTheSourceIsOpening();
    void truncatedMp3PlaysToItsEnd();
    void playsRealMedia_data();
    void playsRealMedia();

private:
    QString makeTone(const QString &name, int durationMs, bool withVideo = false);
    // Temporary directory shared by every test; file() gives a path inside it.
    test::TempEnv m_env;
};

void MpvClipPlayerTest::initTestCase()
{
    QVERIFY(m_env.dir.isValid());
}

// Returns the path for name, writing a stereo tone only if no file of that name exists yet: the
// first call's duration and picture setting win, so ten.mp3 is written once. An empty string means
// writing failed.
QString MpvClipPlayerTest::makeTone(const QString &name, int durationMs, bool withVideo)
{
    const QString path = m_env.file(name);
    if (!QFile::exists(path)) {
        test::ToneSpec tone;
        tone.durationMs = durationMs;
        tone.withVideo = withVideo;
        tone.channels = 2;
        if (!test::writeTone(path, tone))
            return {};
    }
    return path;
}

void MpvClipPlayerTest::playsToTheEndWithStatesAndPositions()
{
    const QString source = makeTone(QStringLiteral("one.mp3"), 1000);
    QVERIFY(!source.isEmpty());
    MpvClipPlayer player(nullOutput());
    QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    QSignalSpy positions(&player, &ClipPlayer::clip_position_changed);

    player.clip_set_source(source);
    // clip_set_source answers at once with Contacting; the opening completes later in the event
    // loop.
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Contacting));
    QVERIFY(opened.wait(5000));
    QCOMPARE(opened.at(0).at(1).toString(), source);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    // MP3 lengths are estimates from the frame count.
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(player.clip_get_length() - 1000) <= 60, qPrintable(QString::number(player.clip_get_length())), 2000);
    QCOMPARE(player.clip_get_source(), source);

    // Wall time of the run, used to size the expected count of position reports.
    QElapsedTimer playing;
    playing.start();
    positions.clear();
    player.clip_play();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Stopped), 5000);
    const double seconds = playing.elapsed() / 1000.0;
    // Loading, loaded, then playing (mpv may report a seek as playback starts) to the end.
    const QList<int> seen = newStates(states);
    QCOMPARE(seen.mid(0, 2), (QList<int>{ClipPlayer::Contacting, ClipPlayer::Stopped}));
    QVERIFY(seen.contains(ClipPlayer::Playing));
    QCOMPARE(seen.last(), int(ClipPlayer::Stopped));
    // Everything between the loaded Stopped and the final one: for Contacting, Stopped, Playing,
    // Seeking, Playing, Stopped this checks Playing, Seeking, Playing.
    for (int s : seen.mid(2, seen.size() - 3))
        QVERIFY(s == ClipPlayer::Playing || s == ClipPlayer::Seeking);
    // At least 90% of ten reports per second of play: a 1.1 s run needs 10 events.
    QVERIFY2(positions.size() >= 10 * seconds * 0.9,
             qPrintable(QStringLiteral("%1 position events in %2 s").arg(positions.size()).arg(seconds)));
    qint32 last = -1;
    // Reported positions never go backwards, and the last lies within 60 ms of the end.
    for (const auto &args : positions) {
        QVERIFY(args.at(0).toInt() >= last);
        last = args.at(0).toInt();
    }
    QVERIFY(qAbs(last - 1000) <= 60);
    QVERIFY(player.lastError().isEmpty());

    // Play after the end starts again from the beginning.
    positions.clear();
    player.clip_play();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty(), 2000);
    // Under 300 ms: the replay restarted rather than staying at the end.
    QVERIFY(positions.first().at(0).toInt() < 300);
}

void MpvClipPlayerTest::seeksExactlyAndPauses()
{
    const QString source = makeTone(QStringLiteral("ten.mp3"), 10000);
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(source);
    // A seek asked for while loading is kept and made once the clip is open.
    player.clip_set_position(1200);
    // The requested position is reported at once, before the clip is open.
    QCOMPARE(player.clip_get_position(), 1200);
    QVERIFY(opened.wait(5000));
    QCOMPARE(player.clip_get_position(), 1200);

    player.clip_play();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    // Playback began at 1200, not 0: past 1250 yet still below 2000.
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 1250, 2000);
    QVERIFY(player.clip_get_position() < 2000);

    player.clip_pause();
    // Pausing shows in the reported state at once, without waiting for mpv.
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Paused));
    player.clip_set_position(2500);
    // While paused the requested position is what the player reports.
    QCOMPARE(player.clip_get_position(), 2500);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Paused));

    // Playback goes on from the new position, and the position never goes back behind it while
    // mpv's own figure takes over.
    QSignalSpy positions(&player, &ClipPlayer::clip_position_changed);
    player.clip_toggle_pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 2700, 2000);
    qint32 last = 2500;
    for (const auto &args : positions) {
        // Every report is at or after the previous one, starting from the requested 2500, and
        // below 3500.
        QVERIFY2(args.at(0).toInt() >= last && args.at(0).toInt() < 3500,
                 qPrintable(QStringLiteral("%1 after %2").arg(args.at(0).toInt()).arg(last)));
        last = args.at(0).toInt();
    }
    player.clip_toggle_pause();
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Paused));
}

void MpvClipPlayerTest::stopReturnsToTheStart()
{
    const QString source = makeTone(QStringLiteral("ten.mp3"), 10000);
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(source);
    QVERIFY(opened.wait(5000));
    player.clip_set_position(1000);
    player.clip_play();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
    player.clip_stop();
    // Cleared after the call so that the state changes stop itself emits are not counted; only
    // later ones would show.
    states.clear();
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    // Stop rewinds to 0, not to the 1000 the play began from.
    QCOMPARE(player.clip_get_position(), 0);
    // mpv's late reports of the playback that was stopped change nothing.
    QVERIFY(!states.wait(150));
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    QCOMPARE(player.clip_get_position(), 0);
}

void MpvClipPlayerTest::loopRepeatsTheStretch()
{
    const QString source = makeTone(QStringLiteral("ten.mp3"), 10000);
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    QSignalSpy positions(&player, &ClipPlayer::clip_position_changed);
    player.clip_set_source(source);
    QVERIFY(opened.wait(5000));
    player.clip_set_loop(1000, 1300);
    player.clip_set_position(1000);
    positions.clear();
    player.clip_play();
    // Every position lies inside the 300 ms stretch while it wraps round twice.
    auto wraps = [&] {
        // A wrap is any report lower than the one before; last starts at 0 so the first report
        // never counts.
        int count = 0;
        qint32 last = 0;
        for (const auto &args : positions) {
            if (args.at(0).toInt() < last)
                ++count;
            last = args.at(0).toInt();
        }
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(wraps() >= 2, 5000);
    for (const auto &args : positions)
        QVERIFY2(args.at(0).toInt() >= 1000 && args.at(0).toInt() < 1300, qPrintable(args.at(0).toString()));
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Playing));

    player.clip_clear_loop();
    // Without the loop, play runs past the former 1300 end.
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 1400, 2000);
}

void MpvClipPlayerTest::seeksAndRepeatsOnTheExactSample_data()
{
    QTest::addColumn<bool>("rangeFirst");
    QTest::newRow("range, then move") << true;
    QTest::newRow("move, then range") << false;
}

void MpvClipPlayerTest::seeksAndRepeatsOnTheExactSample()
{
    // A ramp (each sample's value is its index) played from 1000 ms with [1000, 1500) repeated
    // twice, everything mpv outputs written to a file: the captured values show exactly which
    // samples were heard.
    constexpr int RateHz = 8000;
    // Three seconds, 24000 samples, whose values 0 to 23999 fit the 16-bit samples read back.
    constexpr int Samples = 3 * RateHz;
    const QString source = m_env.file(QStringLiteral("ramp.wav"));
    const QString captured = m_env.file(QStringLiteral("captured.wav"));
    QVERIFY(test::writeRampWav(source, RateHz, Samples));
    {
        QMap<QString, QString> options = test::pcmCaptureOptions(captured, RateHz);
        // mpv plays the loop stretch twice, then goes on.
        options.insert(QStringLiteral("ab-loop-count"), QStringLiteral("2"));
        MpvClipPlayer player(options);
        QSignalSpy opened(&player, &ClipPlayer::clip_opened);
        player.clip_set_source(source);
        QVERIFY(opened.wait(5000));
        QFETCH(bool, rangeFirst);
        if (rangeFirst) {
            // At 8000 Hz, [1000, 1500) covers samples 8000 to 11999.
            player.clip_set_loop(1000, 1500);
            player.clip_set_position(1000);
        } else {
            // Parked past the stretch, then moved into it and given the range while the move is
            // on its way.
            QSignalSpy positions(&player, &ClipPlayer::clip_position_changed);
            player.clip_set_position(2500);
            // Waits until the park at 2500 is reported, so the next move starts from a settled
            // position.
            QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty() && positions.last().at(0).toInt() == 2500, 5000);
            player.clip_set_position(1000);
            player.clip_set_loop(1000, 1500);
        }
        QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
        player.clip_play();
        // ao=pcm writes as fast as it can: playing and the end follow each other quickly.
        QTRY_VERIFY_WITH_TIMEOUT(newStates(states).contains(ClipPlayer::Playing)
                                     && newStates(states).last() == ClipPlayer::Stopped,
                                 10000);
    } // the output file is complete once the player is gone

    const QVector<qint16> heard = test::readCapturedSamples(captured);
    QVERIFY(!heard.isEmpty());
    // Playback starts exactly at 1000 ms, sample 8000.
    QCOMPARE(int(heard.first()), 8000);
    QList<QPair<int, int>> jumps;
    // Any step other than +1 is a jump, recorded as its before and after values.
    for (qsizetype i = 1; i < heard.size(); ++i)
        if (heard[i] != heard[i - 1] + 1)
            jumps.append({heard[i - 1], heard[i]});
    // Each round ends on the stretch's last sample and the next starts on its first: no gap, no
    // overlap; after the repeats the clip plays on to its very last sample.
    QVERIFY(!jumps.isEmpty());
    for (const auto &jump : jumps)
        QCOMPARE(jump, qMakePair(11999, 8000));
    // 23999: nothing lost at the clip's end.
    QCOMPARE(int(heard.last()), Samples - 1);
}

void MpvClipPlayerTest::keepsPitchAndMediaTimeAtOtherSpeeds_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("2.0") << 2.0;
}

void MpvClipPlayerTest::keepsPitchAndMediaTimeAtOtherSpeeds()
{
    QFETCH(double, speed);
    constexpr int RateHz = 8000;
    // Opens source, sets the start position, plays, and waits up to 10 s for Playing followed by a
    // final Stopped; false if the opening or the end times out.
    const auto playThrough = [](MpvClipPlayer &player, const QString &source, qint32 fromMs) {
        QSignalSpy opened(&player, &ClipPlayer::clip_opened);
        player.clip_set_source(source);
        if (!opened.wait(5000))
            return false;
        player.clip_set_position(fromMs);
        QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
        player.clip_play();
        return QTest::qWaitFor([&] { return newStates(states).contains(ClipPlayer::Playing)
                                            && newStates(states).last() == ClipPlayer::Stopped; }, 10000);
    };

    // A 440 Hz tone of 2 s is heard at 440 Hz for 2 s / speed; the positions tell media time.
    test::ToneSpec shape;
    shape.sampleRateHz = RateHz;
    shape.durationMs = 2000;
    const QString tone = m_env.file(QStringLiteral("tone440.wav"));
    // The 440 Hz file is written once; the second data row reuses it.
    QVERIFY(QFile::exists(tone) || test::writeTone(tone, shape));
    const QString heardTone = m_env.file(QStringLiteral("tone-%1.wav").arg(speed));
    {
        MpvClipPlayer player(test::pcmCaptureOptions(heardTone, RateHz));
        player.clip_set_speed(speed);
        // Speed can be set before any source and reads back as set.
        QCOMPARE(player.clip_get_speed(), speed);
        QSignalSpy positions(&player, &ClipPlayer::clip_position_changed);
        QVERIFY(playThrough(player, tone, 0));
        // Positions are media time: they end at the full 2000 ms whatever the speed and never
        // leave 0 to 2000.
        QCOMPARE(positions.last().at(0).toInt(), 2000);
        for (const auto &args : positions)
            QVERIFY2(args.at(0).toInt() >= 0 && args.at(0).toInt() <= 2000, qPrintable(args.at(0).toString()));
    }
    const QVector<qint16> heard = test::readCapturedSamples(heardTone);
    // The captured length is 16000 samples divided by speed, within 160 samples (20 ms): about
    // 32000 at 0.5, 8000 at 2.0.
    QVERIFY2(qAbs(heard.size() * speed - 2 * RateHz) <= RateHz / 50, qPrintable(QString::number(heard.size())));
    int rises = 0; // upward zero crossings in the middle half: one per period
    for (qsizetype i = heard.size() / 4 + 1; i < heard.size() * 3 / 4; ++i)
        rises += heard[i - 1] < 0 && heard[i] >= 0;
    // The middle half spans heard.size() / 2 samples; at speed 2.0 that is 4000 samples or 0.5 s,
    // in which 220 rises give 440 Hz, allowed to be off by 8.8 Hz.
    const double heardHz = rises / (heard.size() / 2.0 / RateHz);
    QVERIFY2(qAbs(heardHz - 440) <= 440 * 0.02, qPrintable(QString::number(heardHz)));

    // [1000, 1500) of a ramp repeated twice: every round is those 4000 samples of the media,
    // stretched to 4000 / speed samples of sound, no more, no less.
    const QString ramp = m_env.file(QStringLiteral("ramp3.wav"));
    QVERIFY(test::writeRampWav(ramp, RateHz, 3 * RateHz));
    const QString heardRamp = m_env.file(QStringLiteral("ramp-%1.wav").arg(speed));
    {
        QMap<QString, QString> options = test::pcmCaptureOptions(heardRamp, RateHz);
        options.insert(QStringLiteral("ab-loop-count"), QStringLiteral("2"));
        MpvClipPlayer player(options);
        player.clip_set_speed(speed);
        player.clip_set_loop(1000, 1500);
        QVERIFY(playThrough(player, ramp, 1000));
    }
    const QVector<qint16> looped = test::readCapturedSamples(heardRamp);
    QList<qsizetype> wraps;
    for (qsizetype i = 1; i < looped.size(); ++i)
        if (looped[i] < looped[i - 1] - 2000)
            wraps.append(i);
    QCOMPARE(wraps.size(), 2);
    // Exactly 8000 samples per round at 0.5 and 2000 at 2.0.
    QCOMPARE(double(wraps[1] - wraps[0]), 4000 / speed);

    // In real time the position of a repeated stretch runs at the speed too.
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(makeTone(QStringLiteral("ten.mp3"), 10000));
    QVERIFY(opened.wait(5000));
    player.clip_set_speed(speed);
    // A long stretch so no wrap happens during the check: at 2.0, about 2 s of play only reaches
    // about 5000.
    player.clip_set_loop(1000, 9000);
    player.clip_set_position(1000);
    player.clip_play();
    QElapsedTimer wall;
    wall.start();
    QTRY_VERIFY_WITH_TIMEOUT(wall.elapsed() >= 1000, 2000);
    // After 1000 ms of wall time at speed 2.0 the expected figure is 1000 + 1000 × 2.0 = 3000,
    // within 200 ms.
    const double expected = 1000 + wall.elapsed() * speed;
    QVERIFY2(qAbs(player.clip_get_position() - expected) <= 200,
             qPrintable(QStringLiteral("%1 for %2").arg(player.clip_get_position()).arg(expected)));
    player.clip_set_speed(3.0);
    // Speeds outside 0.5 to 2.0 are clamped to the nearer end.
    QCOMPARE(player.clip_get_speed(), 2.0);
    player.clip_set_speed(0.1);
    QCOMPARE(player.clip_get_speed(), 0.5);
}

void MpvClipPlayerTest::reportsThePictureSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withVideo");
    QTest::addColumn<QSize>("size");
    // 176 × 144 is the fixture's default picture size.
    QTest::newRow("avi") << "clip.avi" << true << QSize(176, 144);
    QTest::newRow("mpeg") << "clip.mpg" << true << QSize(176, 144);
    QTest::newRow("mp3 has no picture") << "sound.mp3" << false << QSize();
}

void MpvClipPlayerTest::reportsThePictureSize()
{
    QFETCH(QString, name);
    QFETCH(bool, withVideo);
    QFETCH(QSize, size);
    const QString source = makeTone(name, 1000, withVideo);
    QVERIFY(!source.isEmpty());
    MpvClipPlayer player(nullOutput(true));
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(source);
    QVERIFY(opened.wait(5000));
    // The size is known when clip_opened arrives: the repeater decides on the video window there.
    if (size.isValid()) {
        QCOMPARE(player.clip_get_size(), size);
        player.clip_play();
        // The size still holds once playback is well under way.
        QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_position() > 300, true, 3000);
        QCOMPARE(player.clip_get_size(), size);
    } else {
        player.clip_play();
        QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Stopped), 3000);
        // Without a picture, either side may be reported under 2 pixels.
        QVERIFY(player.clip_get_size().width() < 2 || player.clip_get_size().height() < 2);
    }
}

void MpvClipPlayerTest::badSourcesEndStoppedWithAnError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::newRow("missing file") << "missing.mp3" << QByteArray();
    // A null array writes no file; this empty but non-null array writes a zero-byte one.
    QTest::newRow("zero-length file") << "empty.mp3" << QByteArray("");
    QTest::newRow("text renamed .mp3") << "text.mp3" << QByteArray("Not sound, only words.\n").repeated(50);
    // The .invalid top-level name is reserved and never resolves.
    QTest::newRow("address that does not resolve") << "http://host.invalid/lesson.mp3" << QByteArray();
}

void MpvClipPlayerTest::badSourcesEndStoppedWithAnError()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QString source = name;
    if (!name.contains(QLatin1String("://"))) {
        source = m_env.file(name);
        // Only rows with content get a file; the missing-file row leaves the path absent.
        if (!content.isNull()) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(source);
    // Play is requested before the opening fails, and the player must still end Stopped.
    player.clip_play();
    // Up to 15 s, leaving time for a name lookup to fail.
    QTRY_VERIFY_WITH_TIMEOUT(!player.lastError().isEmpty(), 15000);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    // No clip_opened for a source that never opened.
    QVERIFY(opened.isEmpty());
    // The player stays usable.
    const QString good = makeTone(QStringLiteral("good.wav"), 300);
    player.clip_set_source(good);
    QVERIFY(opened.wait(5000));
    QVERIFY(player.lastError().isEmpty());
}

void MpvClipPlayerTest::callsReturnWhileTheSourceIsOpening()
{
    test::HeldHttpSource server;
    QVERIFY(server.isListening());
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    player.clip_set_source(server.url(QStringLiteral("lesson.mp3")));
    player.clip_play();
    // The server has not answered: a call that waited for the opening would have come back only
    // once mpv had given up and closed the connection.
    QVERIFY(server.waitForClient());
    // True only while the connection is still open, proving mpv is still waiting while the calls
    // above have already returned.
    QVERIFY(server.clientIsWaiting());
    QVERIFY(player.lastError().isEmpty());
    QVERIFY(opened.isEmpty());

    // The 404 ends the opening with an error instead of an opened clip.
    server.refuse();
    QTRY_VERIFY_WITH_TIMEOUT(!player.lastError().isEmpty(), 15000);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    QVERIFY(opened.isEmpty());
}

void MpvClipPlayerTest::truncatedMp3PlaysToItsEnd()
{
    const QString whole = makeTone(QStringLiteral("whole.mp3"), 1000);
    const QString cut = m_env.file(QStringLiteral("cut.mp3"));
    // Half the MP3 plus a few bytes, ending inside a frame.
    QVERIFY(test::writeTruncatedCopy(whole, cut));

    MpvClipPlayer player(nullOutput(true));
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
    player.clip_set_source(cut);
    QVERIFY(opened.wait(5000));
    player.clip_play();
    // The last two states are Playing then Stopped: the cut file plays through and ends like a
    // whole one.
    QTRY_VERIFY_WITH_TIMEOUT(newStates(states).mid(newStates(states).size() - 2) == (QList<int>{ClipPlayer::Playing, ClipPlayer::Stopped}), 5000);
}

void MpvClipPlayerTest::playsRealMedia_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("encoder"); // empty: the container's default (AC-3)
    QTest::addColumn<int>("rateHz");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("withVideo");
    // FFmpeg's RealMedia writer gives a RealAudio 1.0 stream neither a duration nor timestamps
    // (all 0): mpv plays such a file through but cannot tell its length or position.
    QTest::addColumn<bool>("timed");
    // The encoders pad the sound to whole frames (AC-3: 1536 samples, RealAudio 1.0: 160).
    QTest::addColumn<int>("frameTolerance");
    // RealAudio 1.0 takes 8000 Hz mono only; its tolerance of 320 samples is 40 ms.
    QTest::newRow("RealAudio 1.0") << "ra144.rm" << QByteArray("real_144") << 8000 << 1 << false << false << 2 * 160;
    // Tolerance of 3072 samples, 69 ms at 44100 Hz after integer division.
    QTest::newRow("AC-3 sound only") << "ac3.rm" << QByteArray() << 44100 << 2 << false << true << 2 * 1536;
    QTest::newRow("RealVideo 1.0 with AC-3") << "rv10.rm" << QByteArray() << 44100 << 2 << true << true << 2 * 1536;
}

void MpvClipPlayerTest::playsRealMedia()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, encoder);
    QFETCH(int, rateHz);
    QFETCH(int, channels);
    QFETCH(bool, withVideo);
    QFETCH(bool, timed);
    QFETCH(int, frameTolerance);
    test::ToneSpec tone;
    tone.durationMs = 1500;
    tone.sampleRateHz = rateHz;
    tone.channels = channels;
    tone.withVideo = withVideo;
    // The pointer into encoder stays valid because encoder outlives every use of tone.
    tone.audioEncoder = encoder.isEmpty() ? nullptr : encoder.constData();
    const QString source = m_env.file(name);
    QVERIFY(test::writeTone(source, tone));

    // What mpv plays goes to a WAV file, mono 16-bit at the source's rate.
    const QString played = m_env.file(name + QStringLiteral(".played.wav"));
    {
        MpvClipPlayer player({{QStringLiteral("ao"), QStringLiteral("pcm")},
                              {QStringLiteral("ao-pcm-file"), played},
                              {QStringLiteral("audio-format"), QStringLiteral("s16")},
                              {QStringLiteral("audio-channels"), QStringLiteral("mono")}});
        QSignalSpy opened(&player, &ClipPlayer::clip_opened);
        QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
        player.clip_set_source(source);
        QVERIFY(opened.wait(5000));
        // Two frames of padding in milliseconds: 320 × 1000 / 8000 = 40 for RealAudio.
        const int toleranceMs = frameTolerance * 1000 / rateHz;
        if (timed)
            QTRY_VERIFY2_WITH_TIMEOUT(qAbs(player.clip_get_length() - tone.durationMs) <= toleranceMs,
                                      qPrintable(QString::number(player.clip_get_length())), 2000);
        player.clip_play();
        QTRY_VERIFY_WITH_TIMEOUT(newStates(states).mid(newStates(states).size() - 2)
                                     == (QList<int>{ClipPlayer::Playing, ClipPlayer::Stopped}),
                                 5000);
        QVERIFY2(player.lastError().isEmpty(), qPrintable(player.lastError()));
        if (timed)
            QVERIFY(qAbs(player.clip_get_position() - tone.durationMs) <= toleranceMs);
    } // the player is gone: the played sound is complete

    const QByteArray bytes = fileBytes(played);
    // Searching from byte 12 skips the RIFF header; the samples begin 8 bytes after the tag, past
    // its length field.
    const qsizetype data = bytes.indexOf("data", 12); // the header may be of the extensible form
    QVERIFY(data > 0);
    // Two bytes per mono 16-bit frame.
    const qint64 frames = (bytes.size() - data - 8) / 2;
    // 66150 frames for 1.5 s at 44100 Hz, 12000 at 8000 Hz; padding may add up to the tolerance,
    // but nothing may be lost.
    const qint64 expected = qint64(rateHz) * tone.durationMs / 1000;
    QVERIFY2(frames >= expected && frames <= expected + frameTolerance,
             qPrintable(QStringLiteral("%1 frames played, %2 expected").arg(frames).arg(expected)));
}

// Runs the tests under a non-GUI application object, which the event loops and signal spies need.
QTEST_GUILESS_MAIN(MpvClipPlayerTest)
#include "mpv_clip_player_test.moc"

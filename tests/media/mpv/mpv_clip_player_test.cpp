#include "media/media_fixture.h"
#include "media/mpv/mpv_clip_player.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using media::MpvClipPlayer;

namespace {

QMap<QString, QString> nullOutput(bool untimed = false)
{
    QMap<QString, QString> options{{QStringLiteral("ao"), QStringLiteral("null")}};
    if (untimed)
        options.insert(QStringLiteral("ao-null-untimed"), QStringLiteral("yes"));
    return options;
}

QList<int> newStates(const QSignalSpy &spy)
{
    QList<int> states;
    for (const auto &args : spy)
        states << args.at(1).toInt();
    return states;
}

} // namespace

class MpvClipPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsToTheEndWithStatesAndPositions();
    void seeksExactlyAndPauses();
    void stopReturnsToTheStart();
    void loopRepeatsTheStretch();
    void reportsThePictureSize_data();
    void reportsThePictureSize();
    void badSourcesEndStoppedWithAnError_data();
    void badSourcesEndStoppedWithAnError();
    void truncatedMp3PlaysToItsEnd();

private:
    QString makeTone(const QString &name, int durationMs, bool withVideo = false);
    test::TempEnv m_env;
};

void MpvClipPlayerTest::initTestCase()
{
    QVERIFY(m_env.dir.isValid());
}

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
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Contacting));
    QVERIFY(opened.wait(5000));
    QCOMPARE(opened.at(0).at(1).toString(), source);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    // MP3 lengths are estimates from the frame count.
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(player.clip_get_length() - 1000) <= 60, qPrintable(QString::number(player.clip_get_length())), 2000);
    QCOMPARE(player.clip_get_source(), source);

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
    for (int s : seen.mid(2, seen.size() - 3))
        QVERIFY(s == ClipPlayer::Playing || s == ClipPlayer::Seeking);
    QVERIFY2(positions.size() >= 10 * seconds * 0.9,
             qPrintable(QStringLiteral("%1 position events in %2 s").arg(positions.size()).arg(seconds)));
    qint32 last = -1;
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
    QCOMPARE(player.clip_get_position(), 1200);
    QVERIFY(opened.wait(5000));
    QCOMPARE(player.clip_get_position(), 1200);

    player.clip_play();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 1250, 2000);
    QVERIFY(player.clip_get_position() < 2000);

    player.clip_pause();
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Paused));
    player.clip_set_position(2500);
    // While paused the requested position is what the player reports.
    QCOMPARE(player.clip_get_position(), 2500);
    QTest::qWait(200);
    QCOMPARE(player.clip_get_position(), 2500);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Paused));

    player.clip_toggle_pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Playing), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 2550, 2000);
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
    player.clip_stop();
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    QCOMPARE(player.clip_get_position(), 0);
    QTest::qWait(100);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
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
    // Two and a half rounds of the 300 ms stretch.
    QTest::qWait(800);
    int wraps = 0;
    qint32 last = 0;
    for (const auto &args : positions) {
        const qint32 p = args.at(0).toInt();
        QVERIFY2(p >= 1000 && p < 1300, qPrintable(QString::number(p)));
        if (p < last)
            ++wraps;
        last = p;
    }
    QVERIFY(wraps >= 1);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Playing));

    player.clip_clear_loop();
    QTRY_VERIFY_WITH_TIMEOUT(player.clip_get_position() > 1400, 2000);
}

void MpvClipPlayerTest::reportsThePictureSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withVideo");
    QTest::addColumn<QSize>("size");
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
        QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_position() > 300, true, 3000);
        QCOMPARE(player.clip_get_size(), size);
    } else {
        player.clip_play();
        QTRY_COMPARE_WITH_TIMEOUT(player.clip_get_state(), int(ClipPlayer::Stopped), 3000);
        QVERIFY(player.clip_get_size().width() < 2 || player.clip_get_size().height() < 2);
    }
}

void MpvClipPlayerTest::badSourcesEndStoppedWithAnError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::newRow("missing file") << "missing.mp3" << QByteArray();
    QTest::newRow("zero-length file") << "empty.mp3" << QByteArray("");
    QTest::newRow("text renamed .mp3") << "text.mp3" << QByteArray("Not sound, only words.\n").repeated(50);
    QTest::newRow("address that does not resolve") << "http://host.invalid/lesson.mp3" << QByteArray();
}

void MpvClipPlayerTest::badSourcesEndStoppedWithAnError()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QString source = name;
    if (!name.contains(QLatin1String("://"))) {
        source = m_env.file(name);
        if (!content.isNull()) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    MpvClipPlayer player(nullOutput());
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    QElapsedTimer call;
    call.start();
    player.clip_set_source(source);
    player.clip_play();
    QVERIFY(call.elapsed() < 50);
    QTRY_VERIFY_WITH_TIMEOUT(!player.lastError().isEmpty(), 15000);
    QCOMPARE(player.clip_get_state(), int(ClipPlayer::Stopped));
    QVERIFY(opened.isEmpty());
    // The player stays usable.
    const QString good = makeTone(QStringLiteral("good.wav"), 300);
    player.clip_set_source(good);
    QVERIFY(opened.wait(5000));
    QVERIFY(player.lastError().isEmpty());
}

void MpvClipPlayerTest::truncatedMp3PlaysToItsEnd()
{
    const QString whole = makeTone(QStringLiteral("whole.mp3"), 1000);
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString cut = m_env.file(QStringLiteral("cut.mp3"));
    QFile out(cut);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() / 2 + 17));
    out.close();

    MpvClipPlayer player(nullOutput(true));
    QSignalSpy opened(&player, &ClipPlayer::clip_opened);
    QSignalSpy states(&player, &ClipPlayer::clip_state_changed);
    player.clip_set_source(cut);
    QVERIFY(opened.wait(5000));
    player.clip_play();
    QTRY_VERIFY_WITH_TIMEOUT(newStates(states).mid(newStates(states).size() - 2) == (QList<int>{ClipPlayer::Playing, ClipPlayer::Stopped}), 5000);
}

QTEST_GUILESS_MAIN(MpvClipPlayerTest)
#include "mpv_clip_player_test.moc"

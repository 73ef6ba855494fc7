// The repeater's playback with a fake player and decoder: which clip is loaded when a node is
// shown, the waveform, the markers, sentence repeat, the hot keys and the strip.

#include "core/repeater/repeater_controller.h"

#include "core/common/atomic_file.h"
#include "core/media/media_file_types.h"
#include "core/media/wav_header.h"
#include "core/repeater/library_codec.h"
#include "core/richtext/rtf_reader.h"
#include "core/subtitles/subtitle_file.h"
#include "support/file_bytes.h"
#include "support/library_mark_texts.h"
#include "support/repeater_controller_rig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace lirra;
using Box = LessonTextPort::Box;
using Marker = RepeaterController::Marker;

namespace {

// A strip whose clip area is 15 000 twips wide from x = 45.
constexpr int W = 15150;

// File dialogs that can run something inside the dialog, as a nested event loop would.
struct NestedDialogs : test::FakeFileDialogs {
    std::function<void()> during;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override
    {
        if (during)
            during();
        return FakeFileDialogs::openFileName(title, folder, filter);
    }
};

// Keeps each piece of work and its completion until the test runs them, in order.
struct HeldRunner : BackgroundRunner {
    QList<std::pair<std::function<void()>, std::function<void()>>> held;
    void run(std::function<void()> work, std::function<void()> done) override { held.append({work, done}); }
    void runAll()
    {
        for (const auto &[work, done] : std::exchange(held, {})) {
            work();
            done();
        }
    }
};

QByteArray wav(const QList<qint16> &samples, int bits = 16)
{
    WavHeader header;
    header.format.channels = 1;
    header.format.bitsPerSample = bits;
    header.dataBytes = quint32(samples.size() * 2);
    QByteArray bytes = header.toBytes();
    for (qint16 s : samples) {
        bytes.append(char(s & 0xff));
        bytes.append(char((s >> 8) & 0xff));
    }
    return bytes;
}

// 8 kHz mono sound of lengthMs: speech (a loud square wave) over the runs given in ms, a faint
// noise elsewhere.
QByteArray speechWav(qint64 lengthMs, const QList<std::pair<qint64, qint64>> &speechMs)
{
    WavHeader header;
    header.format = {8000, 1, 16};
    const qint64 count = lengthMs * 8;
    header.dataBytes = quint32(count * 2);
    QByteArray bytes = header.toBytes();
    for (qint64 i = 0; i < count; ++i) {
        bool speech = false;
        for (const auto &[from, to] : speechMs)
            speech = speech || (i >= from * 8 && i < to * 8);
        const qint16 s = speech ? qint16(i % 16 < 8 ? 8000 : -8000) : qint16(i % 2 ? 3 : -3);
        bytes.append(char(s & 0xff));
        bytes.append(char((s >> 8) & 0xff));
    }
    return bytes;
}

// Speech 0–1.0 s, 2.0–3.0 s and 3.5–5.0 s: sentences start at 0, 1.9 s and 3.4 s.
QByteArray threeSentences()
{
    return speechWav(5000, {{0, 1000}, {2000, 3000}, {3500, 5000}});
}

struct Rig : test::RepeaterControllerRig<NestedDialogs> {
    // Lessons named by shape whose media files exist in the media folder (unless `captions`
    // gives other captions); each lesson's text holds its marks.
    void open(const QString &shape, const QStringList &captions = {}, const QByteArray &sound = {})
    {
        LibraryContent c0 = test::libraryWithMarkTexts(shape, QStringLiteral(" s"));
        const LibraryTree tree(c0);
        qsizetype n = 0;
        for (qsizetype lesson : tree.childrenOf(-1)) {
            const bool given = n < captions.size() && !captions.at(n).isEmpty();
            const QString name = c0.nodes.at(lesson).captionText();
            if (!given)
                touchMedia(name);
            c0.nodes[lesson].setCaptionText(given ? captions.at(n) : media(name));
            ++n;
        }
        // Captions change here and in the tests: the records count as created ones (shapeOf
        // then checks the tree order only).
        c0.savedTextLength.fill(0);
        c0.spareLong.fill(0);
        QVERIFY(writeFileAtomically(env.paths.defaultLibraryPath(), encodeLibrary(c0)));
        player.lengthMs = 10000;
        c.setStripWidth(W);
        c.load();
        decoder.finish(sound.isEmpty() ? wav({100, -100}) : sound);
        player.calls.clear();
        decoder.calls.clear();
    }
    // The mark `caption` of lesson `lesson`.
    void showMark(const QString &lesson, const QString &caption) { c.selectNode(positionOf(caption, positionOf(lesson)) + 1); }
    void showLesson(const QString &lesson) { c.selectNode(positionOf(lesson) + 1); }
    // Lesson A of `shape` shown and playing at atMs; the calls so far forgotten.
    void playLessonA(const QString &shape, qint32 atMs)
    {
        open(shape);
        showLesson("A");
        player.setState(ClipPlayer::Playing);
        player.advanceTo(atMs);
        player.calls.clear();
    }
    QString shape() const
    {
        return test::shapeOf(c.document().content()).remove(env.paths.mediaFolder() + QLatin1Char('/'));
    }
    QList<bool> colours() const
    {
        QList<bool> red;
        for (const Marker &m : c.markers())
            red << m.selected;
        return red;
    }
};

} // namespace

class RepeaterPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void lessonIsParkedAtItsStartWithMarkersAndWaveform()
    {
        Rig r;
        r.open("A(000:000,000:025) B(000:000,000:030,000:060)");
        // The first show since the window loaded plays.
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));

        QSignalSpy decoding(&r.c, &RepeaterController::decodingChanged);
        r.showLesson("B");
        // Opened within set_source: the repeat range (none for a lesson) comes before the seek.
        QCOMPARE(r.player.calls.mid(0, 6), (QStringList{"clear_loop", "set_source " + r.media("B"), "clear_loop",
                                                         "set_position 0", "play", "pause"}));
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
        QVERIFY(!r.c.playButtonDown());
        QCOMPARE(r.c.markers(), (QList<Marker>{{45, false}, {45 + 15000 * 30 / 100.0, false}, {9045, false}}));
        QCOMPARE(r.decoder.calls, (QStringList{"close", "open " + r.media("B") + " " + r.env.paths.repeaterScratchWav(),
                                               "start", "set_mode 1"}));
        QVERIFY(r.c.decoding());
        QVERIFY(r.c.waveform().isEmpty());
        QVERIFY(!QFile::exists(r.env.paths.repeaterScratchWav()));

        // Input is refused while decoding.
        r.c.functionKeyPressed(8);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));

        r.decoder.finish(wav({1000, -1000, 500}));
        QVERIFY(!r.c.decoding());
        QCOMPARE(decoding.count(), 2);
        QCOMPARE(r.c.waveform().size(), 3);
        QCOMPARE(r.c.waveform().at(0).topTwips, 290.0);
        QCOMPARE(r.c.mediaLine(), "▲媒体文件：" + r.media("B"));

        // Narrower strip: markers and waveform are laid out for the new width.
        r.c.setStripWidth(7650);
        QCOMPARE(r.c.markers().at(2).leftTwips, 45 + 7500 * 0.6);
        QCOMPARE(r.c.waveform().at(1).xTwips, 1 / 3.0 * (7650 - 90) + 60);
    }

    void anotherMarkOfTheLoadedLessonOnlySeeks()
    {
        Rig r;
        r.open("A(000:000,000:025,000:050)");
        r.showMark("A", "000:025");
        // The repeat is set before the seek: a player cuts the sentence at its end only on plays
        // from seeks made once the range is known.
        QCOMPARE(r.player.calls, (QStringList{"set_loop 2500 5000", "set_position 2500"}));
        QVERIFY(r.decoder.calls.isEmpty());
        QCOMPARE(r.colours(), (QList<bool>{false, true, false}));
        r.player.calls.clear();
        r.showMark("A", "000:050");
        // The last sentence repeats up to 100 ms before the end.
        QCOMPARE(r.player.calls, (QStringList{"set_loop 5000 9900", "set_position 5000"}));
        QCOMPARE(r.colours(), (QList<bool>{false, false, true}));
        r.player.calls.clear();
        r.showLesson("A");
        QVERIFY(r.player.calls.contains("clear_loop"));
    }

    void markOfAnotherLessonStartsAtItsSentence()
    {
        Rig r;
        r.open("A(000:000) B(000:000,000:030,000:060)");
        r.showMark("B", "000:030");
        // The seek goes with the source, so the first sound is the sentence's.
        QCOMPARE(r.player.calls.mid(0, 5), (QStringList{"clear_loop", "set_source " + r.media("B"), "set_loop 3000 6000",
                                                         "set_position 3000", "play"}));
        QVERIFY(!r.player.calls.contains("pause"));
        QCOMPARE(r.player.loopStartMs, 3000);
        QCOMPARE(r.player.loopEndMs, 6000);
        QCOMPARE(r.colours(), (QList<bool>{false, true, false}));
        QCOMPARE(r.c.loadedLesson(), r.positionOf("B"));
    }

    void loopIsSetWhenTheLengthBecomesKnown()
    {
        Rig r;
        r.open("A(000:000) B(000:000,000:030)");
        r.player.lengthMs = 0;
        r.showMark("B", "000:030");
        QCOMPARE(r.player.loopStartMs, -1);
        QVERIFY(r.c.markers().isEmpty());
        r.player.lengthMs = 8000;
        emit r.player.clip_opened("B", r.media("B"));
        QCOMPARE(r.player.loopStartMs, 3000);
        QCOMPARE(r.player.loopEndMs, 7900);
        QCOMPARE(r.c.markers().size(), 2);
    }

    void positionRuleSendsPlaybackBack_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<qint32>("lengthMs");
        QTest::addColumn<qint32>("position");
        QTest::addColumn<bool>("seeks");
        QTest::newRow("inside") << "000:000" << 10000 << 2999 << false;
        QTest::newRow("at the next mark") << "000:000" << 10000 << 3000 << false;
        QTest::newRow("past the next mark") << "000:000" << 10000 << 3001 << true;
        QTest::newRow("last, before L - 100") << "000:030" << 10000 << 9899 << false;
        QTest::newRow("last, at L - 100") << "000:030" << 10000 << 9900 << true;
        // A last mark within 100 ms of the end repeats up to the end, not on every report.
        QTest::newRow("last near the end") << "000:030" << 3050 << 3020 << false;
        QTest::newRow("last near the end, at the end") << "000:030" << 3050 << 3050 << true;
    }
    void positionRuleSendsPlaybackBack()
    {
        QFETCH(QString, mark);
        QFETCH(qint32, lengthMs);
        QFETCH(qint32, position);
        QFETCH(bool, seeks);
        Rig r;
        r.open("A(000:000,000:030)");
        r.player.lengthMs = lengthMs;
        r.showMark("A", mark);
        r.player.calls.clear();
        r.player.advanceTo(position);
        QCOMPARE(r.player.calls.contains(QStringLiteral("set_position %1").arg(mark == "000:000" ? 0 : 3000)), seeks);
    }

    void lessonPlaysThroughAndIsParkedAtItsEnd()
    {
        Rig r;
        r.open("A(000:000,000:030)");
        r.player.advanceTo(9950);
        QVERIFY(!r.player.calls.contains("set_position 0"));
        QSignalSpy line(&r.c, &RepeaterController::positionLineChanged);
        r.player.lengthMs = 83456;
        r.player.advanceTo(60000);
        QCOMPARE(line.last().at(0).toString(), QStringLiteral("▲播放位置/总长度： 001:000 / 001:235"));
        QCOMPARE(r.c.positionLine(), line.last().at(0).toString());
        r.player.calls.clear();

        // The end: loaded again and parked at the start with its markers; once per clip that played.
        r.player.setState(ClipPlayer::Stopped);
        QCOMPARE(r.player.calls.mid(0, 5),
                 (QStringList{"clear_loop", "set_source " + r.media("A"), "clear_loop", "set_position 0", "play"}));
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
        QCOMPARE(r.c.markers().size(), 2);
        r.player.calls.clear();
        r.player.setState(ClipPlayer::Stopped);
        QVERIFY(r.player.calls.isEmpty());
    }

    void playButtonFollowsTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("down");
        QTest::newRow("buffering") << int(ClipPlayer::Buffering) << true;
        QTest::newRow("playing") << int(ClipPlayer::Playing) << true;
        QTest::newRow("seeking") << int(ClipPlayer::Seeking) << true;
        QTest::newRow("paused") << int(ClipPlayer::Paused) << false;
    }
    void playButtonFollowsTheState()
    {
        QFETCH(int, state);
        Rig r;
        r.open("A(000:000)");
        r.player.setState(state == ClipPlayer::Paused ? ClipPlayer::Playing : ClipPlayer::Paused);
        r.player.setState(state);
        QTEST(r.c.playButtonDown(), "down");
    }

    void mediaPathRules_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("dialogTitle"); // empty: no dialog
        QTest::addColumn<QString>("source");      // "" : the media file X.mp3 in the media folder
        const QString noFile = QStringLiteral("出错：文件不存在，请选择正确的声音文件！");
        const QString pick = QStringLiteral("请选择一个声音文件：");
        QTest::newRow("drive path found, mark") << "H:\\real\\media\\X.mp3" << true << "" << "";
        QTest::newRow("drive path found, lesson") << "H:\\real\\media\\X.mp3" << false << "" << "";
        QTest::newRow("address, mark") << "http://example.org/x.mp3" << true << "" << "http://example.org/x.mp3";
        QTest::newRow("address, lesson") << "rtsp://example.org/x.rm" << false << "" << "rtsp://example.org/x.rm";
        QTest::newRow("missing drive path, mark") << "H:\\gone\\Y.mp3" << true << noFile << "picked";
        QTest::newRow("missing drive path, lesson") << "H:\\gone\\Y.mp3" << false << pick << "picked";
        QTest::newRow("missing absolute path, lesson") << "/nowhere/Y.mp3" << false << pick << "picked";
        QTest::newRow("no path, mark") << "Y.mp3" << true << "" << "Y.mp3";
        QTest::newRow("no path, lesson") << "Y.mp3" << false << pick << "picked";
    }
    void mediaPathRules()
    {
        QFETCH(QString, caption);
        QFETCH(bool, mark);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, source);
        Rig r;
        QFile x(r.media("X.mp3"));
        QVERIFY(x.open(QIODevice::WriteOnly));
        QFile picked(r.media("picked.mp3"));
        QVERIFY(picked.open(QIODevice::WriteOnly));
        r.open("A(000:000) B(000:000,000:030)", {QString(), caption});
        r.dialogs.requests.clear();
        r.dialogs.answers = QStringList{r.media("picked.mp3")};
        r.showLesson("A");
        r.player.calls.clear();
        if (mark)
            r.c.selectNode(4); // B's 000:030
        else
            r.c.selectNode(3);
        const QString expected = source.isEmpty() ? r.media("X.mp3") : source == "picked" ? r.media("picked.mp3") : source;
        QCOMPARE(r.player.clip_get_source(), expected);
        // An address or a name that is no file here is played without a decoding.
        const bool file = QFileInfo(expected).isFile();
        QCOMPARE(r.decoder.calls.contains("start"), file);
        if (file)
            QCOMPARE(r.decoder.sourcePath(), expected);
        QCOMPARE(r.dialogs.requests.size(), dialogTitle.isEmpty() ? 0 : 1);
        if (!dialogTitle.isEmpty()) {
            QCOMPARE(r.dialogs.requests.at(0).title, dialogTitle);
            QCOMPARE(r.dialogs.requests.at(0).folder, r.env.paths.mediaFolder() + "/");
            // The program's one list of media files, every media file first and selected.
            QCOMPARE(r.dialogs.requests.at(0).filter, mediaFileFilter());
        }
        // Only a file picked in the dialog becomes the caption; a found one keeps the stored path.
        QCOMPARE(r.c.document().content().nodes.at(2).captionText(), source == "picked" ? r.media("picked.mp3") : caption);
    }

    // The player keeps the clip of the lesson before, which stays the loaded lesson: the next
    // node of the lesson without a file asks again, and its marks never act on the other clip.
    void cancelledDialogKeepsThePreviousClip()
    {
        Rig r;
        r.open("A(000:000) B(000:000,000:030)", {QString(), "H:\\gone\\Y.mp3"});
        r.showMark("B", "000:030");
        QCOMPARE(r.dialogs.requests.size(), 1);
        QVERIFY(!r.player.calls.join(' ').contains("set_source"));
        QVERIFY(r.decoder.calls.isEmpty());
        QCOMPARE(r.selected(), QStringLiteral("000:030"));
        QCOMPARE(r.c.loadedLesson(), r.positionOf(r.media("A")));
        r.player.advanceTo(5000);
        QVERIFY(!r.player.calls.join(' ').contains("set_position"));
        r.c.selectNode(4); // B's 000:000
        QCOMPARE(r.dialogs.requests.size(), 2);
    }

    void dialogEventLoopDefersTheStartUpLoad()
    {
        Rig r;
        r.open("A(000:000) B(000:000,000:030)", {QString(), "H:\\gone\\Y.mp3"});
        int nested = 0;
        r.dialogs.during = [&] {
            ++nested;
            r.c.startUpTick();  // the start-up timer fires inside the dialog
            r.c.selectNode(1);  // a click on the tree
        };
        r.dialogs.answers = QStringList{QString()};
        r.showMark("B", "000:030");
        // The dialog ran once; the library was read again only afterwards and shows node 1.
        QCOMPARE(nested, 1);
        QCOMPARE(r.c.selectedPosition(), 0);
    }

    void failedOrUndrawableDecodeLeavesTheStripEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("lines");
        QTest::newRow("failed") << QByteArray() << "cannot read" << 0;
        QTest::newRow("under 44 bytes") << QByteArray(43, 'x') << "" << 0;
        QTest::newRow("header only") << wav({}) << "" << 0;
        QTest::newRow("8-bit") << wav({1, 2, 3, 4}, 8) << "" << 0;
        QTest::newRow("odd length") << wav({5, 6, 7}) + QByteArray(1, 'z') << "" << 3;
    }
    void failedOrUndrawableDecodeLeavesTheStripEmpty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        Rig r;
        r.open("A(000:000) B(000:000)");
        QVERIFY(!r.c.waveform().isEmpty());
        r.showLesson("B");
        r.decoder.finish(bytes, error);
        QTEST(int(r.c.waveform().size()), "lines");
        QVERIFY(!r.c.decoding());
    }

    void waveformIsReadOnTheRunnerAndOnlyTheLatestIsShown()
    {
        Rig r;
        r.open("A(000:000) B(000:000,000:050)");
        HeldRunner runner;
        r.c.setMediaRunner(&runner);
        const QString scratch = r.env.paths.repeaterScratchWav();
        QSignalSpy decoding(&r.c, &RepeaterController::decodingChanged);

        // The old copy is moved out of the decoder's way at once and deleted on the runner.
        r.showLesson("B");
        QVERIFY(!QFile::exists(scratch));
        QCOMPARE(QDir(r.env.paths.cacheFolder()).entryList(QDir::Files).size(), 1);
        r.decoder.finish(wav({1000, -1000}));
        // Decoded, not yet drawn: still decoding, no input taken.
        QVERIFY(r.c.decoding());
        QVERIFY(r.c.waveform().isEmpty());
        // Another lesson before B's reading is done: B's lines never show.
        r.showLesson("A");
        r.decoder.finish(wav({2000, -2000, 2000}));
        QSignalSpy drawn(&r.c, &RepeaterController::waveformChanged);
        runner.runAll();
        QCOMPARE(drawn.count(), 1);
        QCOMPARE(r.c.waveform().size(), 3);
        QCOMPARE(r.c.waveform().at(0).topTwips, 280.0);
        QVERIFY(!r.c.decoding());
        QCOMPARE(decoding.count(), 2);
        // Only the new copy is left.
        QCOMPARE(QDir(r.env.paths.cacheFolder()).entryList(QDir::Files), QStringList{QFileInfo(scratch).fileName()});
        // A new width is read on the runner as well.
        r.c.setStripWidth(W / 2);
        QCOMPARE(r.c.waveform().size(), 3);
        runner.runAll();
        QCOMPARE(r.c.waveform().at(1).xTwips, 1 / 3.0 * (W / 2 - 90) + 60);
        QVERIFY(!r.c.decoding());
    }

    // The pauses are found on the runner as well; the decoding (the wait window, no input) lasts
    // until both they and the waveform are there, whichever comes last.
    void decodingLastsUntilTheWaveformAndThePausesAreThere()
    {
        Rig r;
        r.open("A(000:000) B(000:000)");
        HeldRunner runner;
        r.c.setMediaRunner(&runner);
        // A copy an earlier run moved aside and never deleted goes with the first one moved.
        const QString stale = r.env.paths.repeaterScratchWav() + QStringLiteral(".old7");
        QVERIFY(QFile(stale).open(QIODevice::WriteOnly));
        r.showLesson("B");
        runner.runAll(); // the old copies' deletion
        QVERIFY(!QFile::exists(stale));
        r.decoder.finish(threeSentences());
        QCOMPARE(runner.held.size(), 2); // the pauses, then the waveform
        const auto [pauses, pausesDone] = runner.held.takeFirst();
        runner.runAll();
        QVERIFY(!r.c.waveform().isEmpty());
        QVERIFY(r.c.decoding());
        QVERIFY(!r.c.loadedPauses());
        pauses();
        pausesDone();
        QVERIFY(!r.c.decoding());
        QVERIFY(r.c.loadedPauses());
        QVERIFY(!r.c.loadedPauses()->gaps.isEmpty());

        // An analysis overtaken by another lesson's decoding is dropped.
        r.showLesson("A");
        r.decoder.finish(threeSentences());
        r.showLesson("B");
        runner.runAll();
        QVERIFY(!r.c.loadedPauses());
        QVERIFY(r.c.decoding());
    }

    void hotKeyAddsAMarkAtThePlayingPosition()
    {
        Rig r;
        r.open("A(000:000,002:000)");
        r.player.lengthMs = 180000;
        r.showMark("A", "000:000");
        r.player.setState(ClipPlayer::Playing);
        r.player.advanceTo(83456);
        r.player.calls.clear();
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,001:235,002:000)");
        QCOMPARE(r.selected(), QStringLiteral("001:235"));
        // Its time mark starts its sentence: after the text of the mark before it.
        QVERIFY(r.texts.reader.text.contains(QStringLiteral("【000:000】 s【001:235】\r\n【002:000】")));
        QVERIFY(readRtf(r.c.document().content().nodes.at(0).richTextString()).plainText().contains(QStringLiteral("s【001:235】")));
        QCOMPARE(r.colours(), (QList<bool>{false, true, false}));
        QCOMPARE(r.player.calls.first(), QStringLiteral("toggle_pause"));
        QVERIFY(r.player.calls.contains("set_loop 83500 120000"));
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
        // Kept in memory until the next save.
        LibraryContent onDisk;
        decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, nullptr);
        QCOMPARE(test::shapeOf(onDisk).count(':'), 2);

        // The same time again adds nothing; paused, F12 starts playback.
        r.player.setState(ClipPlayer::Paused);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,001:235,002:000)");
        r.player.advanceTo(30000);
        r.player.setState(ClipPlayer::Paused);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,000:300,001:235,002:000)");
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
    }

    void addingIsRefusedWithoutALengthOrAtTheEnd()
    {
        Rig r;
        r.open("A(000:000)");
        r.player.lengthMs = 0;
        r.player.advanceTo(500);
        r.c.functionKeyPressed(12);
        r.c.stripPressed(3000, true);
        QCOMPARE(r.shape(), "A(000:000)");
        // The last 15 / W of the clip.
        r.player.lengthMs = 10000;
        r.player.advanceTo(9995);
        r.c.mainToolbarClicked("设置断点");
        QCOMPARE(r.shape(), "A(000:000)");
    }

    void lessonWithoutMarksTakesTheFirst()
    {
        Rig r;
        r.open("A B(000:000)");
        r.showLesson("A");
        r.player.advanceTo(4000);
        r.c.mainToolbarClicked("设置断点");
        QCOMPARE(r.shape(), "A(000:040) B(000:000)");
        QCOMPARE(r.selected(), QStringLiteral("000:040"));
    }

    void stripAddsAndSaves()
    {
        Rig r;
        r.open("A(000:000,000:050)");
        // Ten minutes: 2.5 twips a tenth. 30 twips beside the marker of 000:050 (x = 170):
        // refused; 60 twips: added.
        r.player.lengthMs = 600000;
        r.c.stripPressed(170 + 30, true);
        QCOMPARE(r.shape(), "A(000:000,000:050)");
        r.c.stripPressed(170 + 60, true);
        QCOMPARE(r.shape(), "A(000:000,000:050,000:074)");
        QCOMPARE(r.selected(), QStringLiteral("000:074"));
        QVERIFY(r.texts.reader.text.endsWith(QStringLiteral("【000:050】 s【000:074】")));
        LibraryContent onDisk;
        decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, nullptr);
        QCOMPARE(test::shapeOf(onDisk).count(':'), 3);
        // Left margin and past the end: nothing.
        r.c.stripPressed(10, true);
        r.c.stripPressed(W, true);
        QCOMPARE(r.shape(), "A(000:000,000:050,000:074)");
    }

    void failedSaveKeepsTheNewMark()
    {
        Rig r;
        r.open("A(000:000)");
        // A folder now stands where the library file was: it cannot be written.
        QVERIFY(QFile::remove(r.env.paths.defaultLibraryPath()));
        QVERIFY(QDir().mkdir(r.env.paths.defaultLibraryPath()));
        r.texts.type(Box::Reader, "edited\r\n【000:000】 s");
        r.player.advanceTo(2000);
        r.c.mainToolbarClicked("设置断点");
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.shape(), "A(000:000,000:020)");
        QCOMPARE(r.texts.reader.text, QStringLiteral("edited\r\n【000:000】 s【000:020】"));
    }

    void stripPicksTheSentenceUnderThePointer()
    {
        Rig r;
        r.open("A(000:010,000:050)");
        r.c.stripPressed(45 + 1500 * 7, false); // 7 s: the second sentence
        QCOMPARE(r.selected(), QStringLiteral("000:050"));
        QCOMPARE(r.player.clip_get_position(), 7000);
        r.c.stripPressed(45 + 1500 * 3, false);
        QCOMPARE(r.selected(), QStringLiteral("000:010"));
        QCOMPARE(r.player.clip_get_position(), 3000);
        // Before every mark: the lesson, from 0.
        r.c.stripPressed(45 + 1500 * 0.5, false);
        QCOMPARE(r.c.selectedPosition(), 0);
        r.decoder.finish(wav({}));
        r.c.stripPressed(0, false);
        QCOMPARE(r.player.clip_get_position(), 0);
    }

    void markerDragMovesTheMark()
    {
        Rig r;
        r.open("A(000:000,000:030,000:060)");
        r.c.markerPressed(2);
        QCOMPARE(r.selected(), QStringLiteral("000:030"));
        // Marker 2 at 4545 moves right by 1500 twips: 4 s.
        r.c.markerDragged(2, 1500);
        QCOMPARE(r.c.markers().at(1).leftTwips, 6045.0);
        QCOMPARE(r.selected(), QStringLiteral("000:040"));
        // Not past 60 twips before marker 3; there it would be 000:060, marker 3's time: the
        // caption stays.
        r.c.markerDragged(2, 5000);
        QCOMPARE(r.c.markers().at(1).leftTwips, 9045.0 - 60);
        QCOMPARE(r.selected(), QStringLiteral("000:040"));
        r.c.markerReleased(2);
        QCOMPARE(r.shape(), "A(000:000,000:040,000:060)");
        QCOMPARE(r.c.markers().at(1).leftTwips, 6045.0);
        QVERIFY(r.texts.reader.text.contains(QStringLiteral("【000:040】")));
        QVERIFY(!r.texts.reader.text.contains(QStringLiteral("【000:030】")));
        QCOMPARE(r.player.calls.mid(r.player.calls.size() - 2), (QStringList{"set_loop 4000 6000", "set_position 4000"}));
        // Marker 1 never moves.
        r.c.markerPressed(1);
        r.c.markerDragged(1, 3000);
        QCOMPARE(r.c.markers().at(0).leftTwips, 45.0);
    }

    void functionKeysStepThroughSentences()
    {
        Rig r;
        r.open("A(000:000,000:030,000:060)");
        r.c.functionKeyPressed(9); // a lesson: nothing
        QCOMPARE(r.c.selectedPosition(), 0);
        r.showMark("A", "000:030");
        r.c.functionKeyPressed(10);
        QCOMPARE(r.selected(), QStringLiteral("000:060"));
        r.c.functionKeyPressed(10); // none after the last
        QCOMPARE(r.selected(), QStringLiteral("000:060"));
        r.c.functionKeyPressed(9);
        r.c.functionKeyPressed(9);
        QCOMPARE(r.selected(), QStringLiteral("000:000"));
        r.player.advanceTo(1500);
        r.player.calls.clear();
        r.c.functionKeyPressed(11);
        QCOMPARE(r.player.calls.mid(0, 2), (QStringList{"set_loop 0 3000", "set_position 0"}));

        // F8: play and pause.
        r.player.setState(ClipPlayer::Paused);
        r.c.functionKeyPressed(8);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
        r.c.functionKeyPressed(8);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
    }

    void toolbarStepsOnALesson()
    {
        Rig r;
        r.open("A(000:000)");
        r.player.advanceTo(2500);
        r.c.mainToolbarClicked("上句");
        QCOMPARE(r.player.clip_get_position(), 1);
        r.player.advanceTo(5000);
        r.c.mainToolbarClicked("下句");
        QCOMPARE(r.player.clip_get_position(), 8000);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
        // Past the end: the clip ends as when played to its end, parked at its start.
        r.c.mainToolbarClicked("下句");
        QCOMPARE(r.player.clip_get_position(), 0);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
    }
    void speedKeysStepAndRememberTheSpeed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("tenths");
        QTest::newRow("slower") << "[[[" << 7;
        QTest::newRow("not below half") << "[[[[[[[[" << 5;
        QTest::newRow("not above double") << QString(12, QLatin1Char(']')) << 20;
        QTest::newRow("back to normal") << "]]\\" << 10;
        QTest::newRow("other keys") << "a[x" << 9;
    }

    void speedKeysStepAndRememberTheSpeed()
    {
        QFETCH(QString, keys);
        QFETCH(int, tenths);
        Rig r;
        r.open("A(000:000)");
        for (QChar key : keys)
            r.c.speedKeyPressed(key);
        QCOMPARE(r.c.speedTenths(), tenths);
        QCOMPARE(r.player.speed, tenths / 10.0);
        QCOMPARE(SettingsStore(r.env.paths.configFolder()).get("mirlet", "Startup", "speed", ""),
                 QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10));
        // The window's next load starts at the remembered speed.
        r.player.speed = 1.0;
        r.c.load();
        QCOMPARE(r.c.speedTenths(), tenths);
        QCOMPARE(r.player.speed, tenths / 10.0);
    }

    void breakpointsSnapToTheSpeechAfterAPause()
    {
        Rig r;
        r.open("A(000:000)", {}, threeSentences());
        QVERIFY(r.c.snapToPauses());
        QVERIFY(r.c.loadedPauses());
        r.player.lengthMs = 5000;
        // F12 250 ms after the second sentence began: 100 ms before its speech.
        r.player.advanceTo(2250);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,000:019)");
        QVERIFY(r.texts.reader.text.contains(QStringLiteral("【000:000】 s【000:019】")));
        // The strip inside the next pause (x of 3.3 s): the speech after it.
        r.c.stripPressed(45 + 15000 * 33 / 50, true);
        QCOMPARE(r.shape(), "A(000:000,000:019,000:034)");
        // Far from any pause: where it was set.
        r.player.advanceTo(4300);
        r.c.mainToolbarClicked("设置断点");
        QCOMPARE(r.shape(), "A(000:000,000:019,000:034,000:043)");

        // Off, remembered: the breakpoint stays at the playing position.
        r.c.setSnapToPauses(false);
        QCOMPARE(SettingsStore(r.env.paths.configFolder()).get("mirlet", "Startup", "snap", ""), QStringLiteral("0"));
        r.player.advanceTo(1200);
        r.c.mainToolbarClicked("设置断点");
        QCOMPARE(r.shape(), "A(000:000,000:012,000:019,000:034,000:043)");
        r.c.load();
        QVERIFY(!r.c.snapToPauses());
    }

    // A clip that ran to its end is opened again and parked, paused, at the selection's start,
    // however late the player reports the opening; it never starts again by itself.
    void endedClipIsParkedAlsoWhenOpenedLate()
    {
        Rig r;
        r.open("A(000:000,000:030)");
        r.showMark("A", "000:030");
        r.player.delayReplies = true;
        r.player.setState(ClipPlayer::Playing);
        r.player.calls.clear();
        r.player.setState(ClipPlayer::Stopped);
        QCOMPARE(r.player.calls.mid(0, 2), (QStringList{"clear_loop", "set_source " + r.media("A")}));
        QVERIFY(r.player.calls.contains("set_position 3000"));
        r.player.deliverOpened();
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
        QVERIFY(!r.c.playButtonDown());
        QCOMPARE(r.colours(), (QList<bool>{false, true}));
        QCOMPARE(r.player.loopStartMs, 3000);
        r.player.calls.clear();
        emit r.player.clip_opened("A", r.media("A"));
        QVERIFY(!r.player.calls.contains("play"));
    }

    // 下句 near the end, also clicked again before the player answered: no seek goes next to the
    // end (where one on its way can leave the player waiting); the clip ends as when played to its
    // end, parked at its start, and F8 plays it.
    void stepsPastTheEndEndTheClip()
    {
        Rig r;
        r.playLessonA("A(000:000,000:030)", 6000);
        r.player.delayReplies = true;
        r.c.mainToolbarClicked("下句");
        QCOMPARE(r.player.calls, (QStringList{"toggle_pause", "set_position 9000", "play"}));
        r.player.setState(ClipPlayer::Seeking); // that seek still on its way
        r.c.mainToolbarClicked("下句");
        r.c.mainToolbarClicked("下句");
        for (const QString &call : r.player.calls.mid(3))
            QVERIFY2(!call.startsWith("set_position") || call == "set_position 0", qPrintable(call));
        r.player.deliverOpened();
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
        QCOMPARE(r.player.clip_get_position(), 0);
        QVERIFY(!r.c.playButtonDown());
        r.c.functionKeyPressed(8);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
    }

    // Quick 下句 clicks while the player is still seeking: each step goes on from the position
    // asked for (none is lost), and a clip that runs out before the player reported playing again
    // has ended as one played to its end: parked at its start, paused, 播放 up.
    void quickStepsWhileSeekingNearTheEnd()
    {
        Rig r;
        r.playLessonA("A(000:000,000:030)", 1000);
        r.player.delaySeeks = true;
        r.c.mainToolbarClicked("下句");
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Seeking));
        r.c.mainToolbarClicked("下句");
        QCOMPARE(r.player.calls.filter("set_position"), (QStringList{"set_position 4000", "set_position 7000"}));
        QVERIFY(r.c.playButtonDown());
        r.player.calls.clear();
        r.player.setState(ClipPlayer::Stopped); // the end, reached from the seek
        QVERIFY(r.player.calls.contains("set_source " + r.media("A")));
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Paused));
        QCOMPARE(r.player.clip_get_position(), 0);
        QVERIFY(!r.c.playButtonDown());
        r.c.functionKeyPressed(8);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
    }

    // F8 and 播放 decide by what the button shows: a seek or a fill on its way is paused.
    void playKeyFollowsTheButton_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("after");
        QTest::newRow("playing") << int(ClipPlayer::Playing) << int(ClipPlayer::Paused);
        QTest::newRow("seeking") << int(ClipPlayer::Seeking) << int(ClipPlayer::Paused);
        QTest::newRow("buffering") << int(ClipPlayer::Buffering) << int(ClipPlayer::Paused);
        QTest::newRow("paused") << int(ClipPlayer::Paused) << int(ClipPlayer::Playing);
    }
    void playKeyFollowsTheButton()
    {
        QFETCH(int, state);
        Rig r;
        r.open("A(000:000)");
        r.player.setState(state);
        QSignalSpy button(&r.c, &RepeaterController::playButtonChanged);
        r.c.mainToolbarClicked("播放");
        QTEST(r.player.clip_get_state(), "after");
        QCOMPARE(r.c.playButtonDown(), ClipPlayer::countsAsPlaying(r.player.clip_get_state()));
        // The button shows the player's state after the click, whatever the click did to it.
        QVERIFY(!button.isEmpty());
        QCOMPARE(button.last().at(0).toBool(), r.c.playButtonDown());
    }

    // A breakpoint refused (on a mark's tenth, nearer than 0.3 s to one, too near the end) says why
    // in the status line; F12 leaves the player playing.
    void refusedBreakpointSaysWhyAndKeepsPlaying_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("atMs");
        QTest::addColumn<QString>("said");
        const QString near = "离已有断点不到 0.3 秒，没有设置断点。";
        QTest::newRow("F12 on a mark's tenth") << "F12" << 3040 << "此处已有断点，没有再设置。";
        QTest::newRow("F12 0.2 s after a mark") << "F12" << 3200 << near;
        QTest::newRow("F12 0.2 s before a mark") << "F12" << 2800 << near;
        QTest::newRow("F12 at the end") << "F12" << 9995 << "离结尾太近，没有设置断点。";
        QTest::newRow("button 0.1 s after a mark") << "设置断点" << 3100 << near;
        QTest::newRow("strip 0.2 s after a mark") << "strip" << 3200 << near;
    }
    void refusedBreakpointSaysWhyAndKeepsPlaying()
    {
        QFETCH(QString, how);
        QFETCH(int, atMs);
        Rig r;
        r.open("A(000:000,000:030)");
        r.c.setSnapToPauses(false);
        r.player.setState(ClipPlayer::Playing);
        r.player.advanceTo(atMs);
        if (how == "F12")
            r.c.functionKeyPressed(12);
        else if (how == "strip")
            r.c.stripPressed(45 + 15000.0 * atMs / 10000, true);
        else
            r.c.mainToolbarClicked(how);
        QCOMPARE(r.shape(), "A(000:000,000:030)");
        QTEST(r.c.statusLine(), "said");
        if (how == "F12")
            QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
    }

    // A breakpoint pulled to a pause says how far it moved; a second F12 within a second puts it
    // back where the key was pressed, in the tree and in the text.
    void snappedBreakpointSaysSoAndCanGoBack()
    {
        Rig r;
        r.open("A(000:000)", {}, threeSentences());
        r.player.lengthMs = 5000;
        r.player.setState(ClipPlayer::Playing);
        r.player.advanceTo(2250);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,000:019)");
        QCOMPARE(r.c.statusLine(), QStringLiteral("已对齐到停顿 (−0.3 秒)"));
        r.clock.advanceMs(900);
        r.player.advanceTo(2500);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,000:022)");
        QCOMPARE(r.selected(), QStringLiteral("000:022"));
        QVERIFY(r.texts.reader.text.contains("【000:022】"));
        QVERIFY(!r.texts.reader.text.contains("【000:019】"));
        r.c.commitLessonText();
        QVERIFY(readRtf(r.c.document().content().nodes.at(0).richTextString()).plainText().contains("【000:022】"));
        QCOMPARE(r.c.statusLine(), QStringLiteral("已放回按下的位置 (000:022)"));
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));

        // Later than a second after the press: a breakpoint of its own.
        r.player.advanceTo(3600);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,000:022,000:034)");
        r.clock.advanceMs(1001);
        r.player.advanceTo(4300);
        r.c.functionKeyPressed(12);
        QCOMPARE(r.shape(), "A(000:000,000:022,000:034,000:043)");
    }

    // Showing the loaded lesson again (a click on it, 起点, F11, collapsing it) reuses its decoded
    // copy, waveform and pauses; a changed file is decoded again.
    void reshowingTheLessonDecodesNotAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("click") << "click" << false;
        QTest::newRow("起点") << "起点" << false;
        QTest::newRow("F11") << "F11" << false;
        QTest::newRow("collapse") << "collapse" << false;
        QTest::newRow("the file changed") << "change" << true;
    }
    void reshowingTheLessonDecodesNotAgain()
    {
        QFETCH(QString, how);
        Rig r;
        r.open("A(000:000,000:030) B(000:000)", {}, threeSentences());
        QVERIFY(r.c.loadedPauses());
        const QList<WaveformLine> lines = r.c.waveform();
        r.showMark("A", "000:030");
        if (how == "click")
            r.c.treeNodeClicked(r.positionOf(r.media("A")));
        else if (how == "起点") {
            r.showLesson("A");
            r.c.mainToolbarClicked("起点");
        } else if (how == "F11") {
            r.showLesson("A");
            r.c.functionKeyPressed(11);
        } else if (how == "collapse")
            r.c.treeNodeCollapsed(r.positionOf(r.media("A")));
        else {
            QFile media(r.media("A"));
            QVERIFY(media.open(QIODevice::Append));
            media.write("more");
            media.close();
            r.showLesson("A");
        }
        QCOMPARE(r.selected(), r.media("A"));
        QFETCH(bool, decodes);
        QCOMPARE(r.c.decoding(), decodes);
        QCOMPARE(r.decoder.calls.contains("start"), decodes);
        if (!decodes) {
            QCOMPARE(r.c.waveform(), lines);
            QVERIFY(r.c.loadedPauses());
        }
    }

    // An address (a stream may never end) is played without a decoding; a decoding is cancelled
    // at once: no waveform and no pauses, input taken again, a late report of it changes nothing.
    void streamsAreNotDecodedAndADecodingCanBeCancelled()
    {
        Rig r;
        const QString stream = QStringLiteral("http://example.com/live.mp3");
        r.open("A(000:000) B(000:000)", {QString(), stream});
        r.showLesson(stream);
        QCOMPARE(r.player.clip_get_source(), stream);
        QVERIFY(!r.decoder.calls.contains("start"));
        QVERIFY(!r.c.decoding());
        QVERIFY(r.c.waveform().isEmpty());

        r.showLesson(r.media("A"));
        QVERIFY(r.c.decoding());
        QSignalSpy decoding(&r.c, &RepeaterController::decodingChanged);
        r.c.cancelDecoding();
        QCOMPARE(decoding.count(), 1);
        QVERIFY(!r.c.decoding());
        QCOMPARE(r.decoder.calls.last(), QStringLiteral("close"));
        QVERIFY(!r.c.loadedPauses());
        QCOMPARE(r.c.statusLine(), QStringLiteral("已取消解码：本课没有波形，断点不能对齐停顿。"));
        r.c.functionKeyPressed(8);
        QCOMPARE(r.player.clip_get_state(), int(ClipPlayer::Playing));
        r.decoder.finish(threeSentences());
        QVERIFY(!r.c.decoding());
        QVERIFY(r.c.waveform().isEmpty());
    }

    // A close while a lesson is decoded: the decoding ends first, then the text is stored and the
    // library saved as at every close.
    void closeDuringADecodingCancelsItAndSaves()
    {
        Rig r;
        r.open("A(000:000) B(000:000)");
        r.showLesson(r.media("B"));
        QVERIFY(r.c.decoding());
        r.texts.type(Box::Reader, QStringLiteral("B typed"));
        QSignalSpy unloaded(&r.c, &RepeaterController::unloaded);
        r.c.unload();
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(!r.c.decoding());
        QCOMPARE(r.decoder.calls.last(), QStringLiteral("close"));
        LibraryContent onDisk;
        QVERIFY(decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, nullptr));
        QCOMPARE(readRtf(onDisk.nodes.at(r.positionOf(r.media("B"))).richTextString()).plainText(),
                 QStringLiteral("B typed"));
    }

    // A file the player cannot open (text renamed .mp3): the status line says so, the lesson and
    // its caption stay, so that its media file can be changed.
    void unplayableFileIsSaid()
    {
        Rig r;
        r.open("A(000:000) B(000:000)");
        r.player.unplayable << r.media("B");
        r.showLesson(r.media("B"));
        QCOMPARE(r.c.statusLine(), QStringLiteral("无法播放“%1”：它不是能播放的声音或视频文件。可以用“声音文件”按钮换一个。")
                                       .arg(r.media("B")));
        QCOMPARE(r.selected(), r.media("B"));
        QVERIFY(r.c.nodeToolbar()[size_t(NodeButton::MediaFile)]);
        QVERIFY(!r.c.playButtonDown());
        r.showLesson(r.media("A"));
        QCOMPARE(r.c.statusLine(), QString());
    }

    void autoCutReplacesTheMarksAfterAsking()
    {
        Rig r;
        r.open("A(000:000,000:030,000:045) B", {}, threeSentences());
        r.player.lengthMs = 5000;
        r.showMark("A", "000:030");
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());

        // No: nothing changes, nothing is written.
        r.c.autoCutLesson();
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.sink.messages.first().text, QStringLiteral("将替换本课全部断点，继续吗？"));
        QCOMPARE(r.shape(), "A(000:000,000:030,000:045) B");
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);

        r.sink.answers = {true};
        r.c.autoCutLesson();
        QCOMPARE(r.shape(), "A(000:000,000:019,000:034) B");
        QCOMPARE(r.selected(), QStringLiteral("000:000"));
        // The old marks are gone from the text, the new ones stand at its top.
        const QString marks = QStringLiteral("【000:000】【000:019】【000:034】A");
        QVERIFY2(r.texts.reader.text.startsWith(marks), qPrintable(r.texts.reader.text));
        QCOMPARE(r.texts.reader.text.count(QStringLiteral("【")), 3);
        LibraryContent onDisk;
        QVERIFY(decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, nullptr));
        QCOMPARE(test::shapeOf(onDisk).remove(r.env.paths.mediaFolder() + QLatin1Char('/')),
                 "A(000:000,000:019,000:034) B");
        const QString stored = readRtf(onDisk.nodes.at(0).richTextString()).plainText();
        QVERIFY2(stored.startsWith(marks) && stored.count(QStringLiteral("【")) == 3, qPrintable(stored));
        QCOMPARE(r.c.markers().size(), 3);

        // A lesson without marks is cut without a question.
        r.showLesson("B");
        r.decoder.finish(threeSentences());
        r.sink.messages.clear();
        r.c.autoCutLesson();
        QVERIFY(r.sink.messages.isEmpty());
        QCOMPARE(r.shape(), "A(000:000,000:019,000:034) B(000:000,000:019,000:034)");
    }

    void subtitlesComeInAsANewLessonAndGoOut()
    {
        Rig r;
        r.open("A(000:000)");
        const QString srt = r.env.paths.mediaFolder() + "/talk.srt";
        QFile file(srt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\r\n00:00:01,500 --> 00:00:03,000\r\nHello, \"world\".\r\n\r\n2\r\n00:00:04,000 --> 00:00:06,000\r\n"
                   "你好\r\nagain\r\n");
        file.close();
        QFile media(r.media("talk.mp3"));
        QVERIFY(media.open(QIODevice::WriteOnly));
        media.close();
        r.dialogs.answers = {srt, r.media("talk.mp3")};
        r.c.importSubtitles();
        QVERIFY2(r.sink.messages.isEmpty(), qPrintable(r.sink.messages.value(0).text));
        QCOMPARE(r.shape(), "A(000:000) talk.mp3(000:000,000:015,000:040)");
        QCOMPARE(r.selected(), r.media("talk.mp3"));
        LibraryContent onDisk;
        QVERIFY(decodeLibrary(test::fileBytes(r.env.paths.defaultLibraryPath()), &onDisk, nullptr));
        QCOMPARE(onDisk.nodeCount(), 6);

        r.decoder.finish(wav({100, -100}));
        // Out again: the same starts and texts.
        const QString out = r.env.paths.mediaFolder() + "/out.srt";
        r.dialogs.answers = {out};
        r.c.exportSubtitles();
        QString error;
        const auto cues = readSubtitleFile(out, &error);
        QVERIFY2(cues, qPrintable(error));
        QCOMPARE(cues->size(), 2);
        QCOMPARE(cues->at(0).startMs, 1500);
        QCOMPARE(cues->at(0).text, QStringLiteral("Hello, \"world\"."));
        QCOMPARE(cues->at(1).startMs, 4000);
        QCOMPARE(cues->at(1).text, QStringLiteral("你好\nagain"));
    }

    void badSubtitlesLeaveTheLibraryUntouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("binary") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nab").append('\0').append("\1cd\n")
                                << "第 3 行";
        QTest::newRow("bad stamp") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nok\n\n2\n00:99:xx,000 --> 00:00:03,000\nno\n")
                                  << "第 6 行";
    }

    void badSubtitlesLeaveTheLibraryUntouched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Rig r;
        r.open("A(000:000)");
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());
        const QString srt = r.env.paths.mediaFolder() + "/bad.srt";
        QFile file(srt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        r.dialogs.answers = {srt, r.media("A")};
        r.c.importSubtitles();
        QCOMPARE(r.sink.messages.size(), 1);
        QVERIFY2(r.sink.messages.first().text.startsWith(QStringLiteral("不能导入字幕。\nbad.srt：")),
                 qPrintable(r.sink.messages.first().text));
        QVERIFY2(r.sink.messages.first().text.contains(message), qPrintable(r.sink.messages.first().text));
        // The media file is not asked for, nothing is added or written.
        QCOMPARE(r.dialogs.requests.size(), 1);
        QCOMPARE(r.shape(), "A(000:000)");
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);
    }
};

QTEST_GUILESS_MAIN(RepeaterPlaybackTest)
#include "repeater_playback_test.moc"

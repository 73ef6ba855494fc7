#include "core/learner/lesson_wave.h"

#include "core/common/thread_pool_runner.h"
#include "core/learner/sentence_list.h"
#include "core/media/wav_header.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/file_bytes.h"
#include "support/manual_clock.h"
#include "support/manual_timer.h"
#include "support/scripted_random.h"
#include "support/temp_env.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {
// A copy at 1000 values a second whose value i is i / 10 × 100, so a column shows its sample.
QByteArray copyOf(int values, int bits = 16, int rateHz = 1000)
{
    WavHeader header;
    header.format = PcmFormat{rateHz, 1, bits};
    header.dataBytes = quint32(values * 2);
    QByteArray bytes = header.toBytes();
    for (int i = 0; i < values; ++i) {
        char le[2];
        qToLittleEndian<qint16>(qint16(i / 10 * 100 % 30000), le);
        bytes.append(le, 2);
    }
    return bytes;
}

// One lesson of sentences starting at 0 s, 2 s and 5 s.
QList<CourseRecord> lessonRecords()
{
    QList<CourseRecord> records;
    CourseRecord header;
    header.kind = CourseRecord::KindLessonHeader;
    header.setLabelText(u"第1课.mp3"_qs);
    records << header;
    for (const char *label : {"0", "20", "50"}) {
        CourseRecord sentence;
        sentence.setLabelText(QString::fromLatin1(label));
        sentence.setBodyText(u"A sentence.一句。"_qs);
        records << sentence;
    }
    return records;
}

// Keeps the work and its completion until the test runs them.
class DeferredRunner : public BackgroundRunner {
public:
    QList<std::pair<std::function<void()>, std::function<void()>>> pending;
    void run(std::function<void()> work, std::function<void()> done) override
    {
        pending.append({std::move(work), std::move(done)});
    }
    void runAll()
    {
        for (const auto &[work, done] : std::exchange(pending, {})) {
            work();
            done();
        }
    }
};

using Columns = QList<waveform::WaveColumn>;

Columns deliveredAt(const QSignalSpy &spy, qsizetype i) { return spy.at(i).at(0).value<Columns>(); }

struct Rig {
    Rig()
    {
        env.paths.ensureFolders();
        control.lengthMs = 8000;
        control.opened = true;
        control.clock = &clock;
        loop.setLesson(&records, 0, lessonSentences(records, 1).active);
        wave.setViewWidthTwips(2000);
    }
    QString scratch() const { return env.paths.learnerScratchWav(); }
    TempEnv env;
    FakeMultimediaControl control;
    FakeSpeechVoice voice;
    FakeMp3Decoder decoder;
    ManualTimerFactory timers;
    ManualClock clock;
    ScriptedRandom random;
    QList<CourseRecord> records = lessonRecords();
    SentenceLoop loop{control, voice, timers, clock, random};
    LessonWave wave{control, loop, &decoder, timers, env.paths.learnerScratchWav()};
    ManualTimer &cursorTimer() { return *timers.timers.at(1); }
};
} // namespace

class LessonWaveTest : public QObject {
    Q_OBJECT
private slots:
    void decodeReplacesTheCopyAndDrawsWithoutPlaying()
    {
        Rig rig;
        writeFileBytes(rig.scratch(), copyOf(100));
        QSignalSpy redraw(&rig.wave, &LessonWave::redrawRequested);
        rig.wave.decode(u"/media/第1课.mp3"_qs);
        QVERIFY(!QFile::exists(rig.scratch()));
        QCOMPARE(rig.decoder.calls, (QStringList{u"close"_qs, "open /media/第1课.mp3 " + rig.scratch(), u"start"_qs,
                                                 u"set_mode 1"_qs}));
        rig.control.takeCalls();
        rig.decoder.finish(copyOf(8000));
        QCOMPARE(redraw.size(), 1);
        QVERIFY(rig.control.takeCalls().isEmpty());
        // The first sentence, 0..2 s: 2000 values over 2000 twips, one column every 5 twips.
        const QList<waveform::WaveColumn> columns = rig.wave.columns();
        QCOMPARE(columns.size(), 400);
        QCOMPARE(columns[1], (waveform::WaveColumn{5, 0}));
        QCOMPARE(columns[2], (waveform::WaveColumn{10, 1}));
        // A new decode lets go of the copy before deleting it.
        rig.wave.decode(u"/media/第2课.mp3"_qs);
        QVERIFY(!rig.wave.hasSamples());
        QVERIFY(!QFile::exists(rig.scratch()));
    }

    void copiesThatAreNotDrawn_data()
    {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("redrawn");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("16-bit") << copyOf(8000) << QString() << true << true;
        QTest::newRow("8-bit: the old view stays") << copyOf(8000, 8) << QString() << false << false;
        QTest::newRow("shorter than a header") << QByteArray("RIFF\0\0") << QString() << false << false;
        QTest::newRow("header only: an empty view") << copyOf(0) << QString() << true << false;
        QTest::newRow("decode failed") << QByteArray() << u"cannot decode"_qs << false << false;
        // A header that is not a canonical one is mapped by N × ms / T from the player's length.
        QTest::newRow("lying header") << QByteArray("JUNK").append(copyOf(8000).mid(4)) << QString() << true << true;
    }
    void copiesThatAreNotDrawn()
    {
        QFETCH(QByteArray, copy);
        QFETCH(QString, error);
        QFETCH(bool, redrawn);
        QFETCH(bool, drawn);
        Rig rig;
        QSignalSpy redraw(&rig.wave, &LessonWave::redrawRequested);
        rig.wave.decode(u"/media/第1课.mp3"_qs);
        rig.decoder.finish(copy, error);
        QCOMPARE(redraw.size(), redrawn ? 1 : 0);
        QCOMPARE(rig.wave.hasSamples(), drawn);
        QCOMPARE(rig.wave.columns().isEmpty(), !drawn);
    }

    void sentenceSpansToTheNextRecordOrTheSoundsEnd_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<bool>("spannedWithoutLength");
        QTest::newRow("first") << 0 << 0LL << 2000LL << true;
        QTest::newRow("last of the lesson: the sound's end") << 2 << 5000LL << 8000LL << false;
    }
    void sentenceSpansToTheNextRecordOrTheSoundsEnd()
    {
        QFETCH(int, row);
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(bool, spannedWithoutLength);
        Rig rig;
        rig.loop.selectRow(row);
        const auto span = std::make_optional(std::make_pair(startMs, endMs));
        QCOMPARE(rig.wave.sentenceSpanMs(), span);
        // Right after "Open" the length is not known: only a sentence that ends at the next
        // record has its span (and can be clicked).
        rig.control.lengthMs = 0;
        rig.control.opened = false;
        QCOMPARE(rig.wave.sentenceSpanMs(), spannedWithoutLength ? span : std::nullopt);
    }

    // A click while the loop pauses between plays, or after a right click stopped it: the
    // stretch plays as the loop's play, and the loop carries on from its end.
    void theLoopCarriesOnAfterAClickedStretch_data()
    {
        QTest::addColumn<bool>("rightClickFirst");
        QTest::newRow("click during the pause") << false;
        QTest::newRow("click after a right click") << true;
    }
    void theLoopCarriesOnAfterAClickedStretch()
    {
        QFETCH(bool, rightClickFirst);
        Rig rig;
        rig.loop.playSentence();
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
        rig.loop.selectRow(0);
        if (rightClickFirst)
            rig.wave.click(true, 1110);
        rig.wave.click(false, 210);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
        ManualTimer &pause = *rig.timers.timers.at(0);
        QVERIFY(pause.fire());
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
    }

    void loopMarkRestartsOnTheCursorTimer()
    {
        Rig rig;
        rig.wave.click(true, 1110); // mark at 1200 (1.2 s): stop, no sound
        QCOMPARE(rig.control.takeCalls(), QStringList{u"command stop"_qs});
        QCOMPARE(rig.wave.marks().markX, 1200);
        rig.wave.click(false, 210); // from 0.3 s to the sentence end, as the loop's play
        QCOMPARE(rig.control.takeCalls(), (QStringList{u"from 300"_qs, u"to 2000"_qs, u"command play"_qs}));
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
        QVERIFY(rig.cursorTimer().isActive());
        rig.control.positionMs = 1000;
        QVERIFY(rig.cursorTimer().fire());
        QCOMPARE(rig.wave.marks().cursorX, 1000);
        rig.control.positionMs = 1250;
        QVERIFY(rig.cursorTimer().fire());
        QVERIFY(rig.cursorTimer().fire()); // passed the mark: again from the loop start
        QCOMPARE(rig.control.takeCalls(), (QStringList{u"from 300"_qs, u"to 2000"_qs, u"command play"_qs}));
        QCOMPARE(rig.wave.marks().cursorX, 300);
        QVERIFY(rig.cursorTimer().isActive());
        // The status tick stops the cursor timer when the player stops.
        rig.control.mode = MultimediaControl::ModeStopped;
        rig.control.tick(2000);
        QVERIFY(!rig.cursorTimer().isActive());
    }

    void newSentenceHidesTheMarkAndIsDrawnOnlyWithTheOption()
    {
        Rig rig;
        QSignalSpy redraw(&rig.wave, &LessonWave::redrawRequested);
        rig.wave.click(true, 1110);
        rig.loop.playSentence();
        QCOMPARE(rig.wave.marks().markX, waveform::HiddenX);
        QCOMPARE(rig.wave.marks().loopStartX, 0);
        QCOMPARE(redraw.size(), 1);
        rig.wave.setDrawing(false);
        rig.loop.playRowOnce(1);
        QCOMPARE(redraw.size(), 1);
    }

    void columnsAreReadByTheRunnerAndOnlyTheLatestRequestIsDelivered()
    {
        Rig rig;
        DeferredRunner runner;
        rig.wave.setRunner(&runner);
        QSignalSpy ready(&rig.wave, &LessonWave::columnsReady);
        // Nothing to read: delivered at once, empty.
        rig.wave.requestColumns();
        QCOMPARE(ready.size(), 1);
        QVERIFY(deliveredAt(ready, 0).isEmpty());
        QVERIFY(runner.pending.isEmpty());

        rig.wave.decode(u"/media/第1课.mp3"_qs);
        rig.decoder.finish(copyOf(8000));
        rig.wave.requestColumns();
        QCOMPARE(ready.size(), 1); // read on the runner, not here
        const Columns firstSentence = rig.wave.columns();
        rig.loop.selectRow(2); // the sentence changes before the read ran
        rig.wave.requestColumns();
        runner.runAll();
        QCOMPARE(ready.size(), 2);
        const Columns last = deliveredAt(ready, 1);
        QVERIFY(!last.isEmpty());
        QCOMPARE(last, rig.wave.columns());
        QVERIFY(last != firstSentence);

        // A read still waiting when the copy goes never touches it and delivers nothing.
        rig.wave.requestColumns();
        rig.wave.decode(u"/media/第2课.mp3"_qs);
        runner.runAll();
        rig.wave.requestColumns();
        rig.wave.close();
        runner.runAll();
        QCOMPARE(ready.size(), 3);
        QVERIFY(deliveredAt(ready, 2).isEmpty()); // the request between, with no copy
    }

    void readsOnAnotherThreadMatchTheDirectRead()
    {
        Rig rig;
        rig.wave.decode(u"/media/第1课.mp3"_qs);
        rig.decoder.finish(copyOf(8000));
        ThreadPoolRunner runner;
        rig.wave.setRunner(&runner);
        QSignalSpy ready(&rig.wave, &LessonWave::columnsReady);
        // Closed while the read may be running: it stops before the mapping goes.
        rig.wave.requestColumns();
        rig.wave.close();
        rig.wave.decode(u"/media/第1课.mp3"_qs);
        rig.decoder.finish(copyOf(8000));
        rig.loop.selectRow(1);
        rig.wave.requestColumns();
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.size(), 1);
        QVERIFY(!deliveredAt(ready, 0).isEmpty());
        QCOMPARE(deliveredAt(ready, 0), rig.wave.columns());
    }
};

QTEST_GUILESS_MAIN(LessonWaveTest)
#include "lesson_wave_test.moc"

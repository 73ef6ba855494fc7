/*
 * Drives a SentenceLoop through fake sound, speech, timer, clock and random parts and checks what
 * it asks of them. Each test builds a Rig, which opens a sound file on the fake control, gives the
 * loop the first lesson of a record list and clears the control's call log. After that, the log
 * holds only strings such as "from 1000", "to 3000" and "command play" that the test itself
 * causes. A test then moves the control's position, finishes speech or fires the pause timer, and
 * compares the loop's state, selected row, learned counts and host notices. A play ends in
 * Pausing, and the pause timer starts the repeat or the next row. The last slots check the free
 * text helpers: font size, speaker tags, dictation mask and the full-text listing.
 */
#include "core/learner/learner_text.h"
#include "core/learner/sentence_loop.h"
#include "core/learner/sentence_list.h"

#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/manual_clock.h"
#include "support/manual_timer.h"
#include "support/scripted_random.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {

// Builds a lesson header record whose label is the lesson's sound file name; a header closes the
// lesson before it, so the sentences after it belong to the next lesson.
CourseRecord header(const QString &label)
{
    CourseRecord r;
    r.kind = CourseRecord::KindLessonHeader;
    r.setLabelText(label);
    return r;
}

// Builds a sentence record whose label is its start in tenths of a second, so "30" means 3000 ms.
// The body holds the English followed by the Chinese, which the loop shows and speaks apart.
CourseRecord sentence(const QString &tenths, const QString &text, qint32 state = CourseRecord::StateActive)
{
    CourseRecord r;
    r.setLabelText(tenths);
    r.setBodyText(text);
    r.state = state;
    return r;
}

// Lesson 1: sentences at 1.0 s, 3.0 s, 6.0 s (the last ends with the sound), then lesson 2.
QList<CourseRecord> threeSentences()
{
    // Row 2 is the last of lesson 1, so it has no next label to end at and takes its end from the
    // sound's length. The lesson-2 sentence stays out of the loop, because Rig gives it lesson 1
    // only.
    return {header(u"第1课.mp3"_qs), sentence(u"10"_qs, u"Good morning, Tom.早上好，汤姆。"_qs),
            sentence(u"30"_qs, u"How are you today?你今天好吗？"_qs),
            sentence(u"60"_qs, u"I am fine, thank you.我很好，谢谢。"_qs), header(u"第2课.mp3"_qs),
            sentence(u"5"_qs, u"Another lesson here.另一课。"_qs)};
}

// A host that notes what the loop tells it.
struct NotingHost : SentenceLoopHost {
    void beginPlay() override { ++begun; }
    bool showCaption() override { return true; }
    void playCounted() override { ++counted; }
    void playFailed() override { ++failed; }
    void sentenceAdvanced(int) override {}
    // The tests compare counted and failed with learned counts and loop state to tell a heard play
    // from a failed one.
    int begun = 0;
    int counted = 0;
    int failed = 0;
};

// A loop over fakes, host-less unless a test sets one, with the first lesson of the records.
struct Rig {
    // lengthMs is the sound length the fake control reports; the tests of the last row use 0 for a
    // length that is not yet known.
    explicit Rig(QList<CourseRecord> recs = threeSentences(), qint32 lengthMs = 9000)
        : records(std::move(recs)), loop(control, voice, timers, clock, random)
    {
        control.lengthMs = lengthMs;
        control.clock = &clock;
        // Names and opens the sound through the control's command strings, so a later play has a
        // file to play.
        control.mci_file_name(u"lesson.mp3"_qs);
        control.mci_command(u"Open"_qs);
        // The loop gets the records and the active sentences of lesson 1; learned counts are
        // written back into these records, which is why tests read rig.records.
        loop.setLesson(&records, 0, lessonSentences(records, 1).active);
        // Cleared after opening, so a test's expected call list starts with the calls its own
        // steps cause.
        control.calls.clear();
    }
    // The first timer the loop made serves as its pause timer; tests fire it by hand to end a
    // pause.
    ManualTimer &pause() { return *timers.timers.at(0); }
    // Ends the current play at its end and lets the pause run out.
    void finishPlayAndPause()
    {
        // Moving the control to its end finishes the play, and the loop starts its pause; firing
        // the timer then starts the repeat or the next row.
        control.tickToEnd();
        pause().fire();
    }

    FakeMultimediaControl control;
    FakeSpeechVoice voice;
    ManualTimerFactory timers;
    ManualClock clock;
    ScriptedRandom random;
    QList<CourseRecord> records;
    // Declared last because members are built in declaration order, so the fakes and records it is
    // handed already exist.
    SentenceLoop loop;
};

} // namespace

// Registers VoiceInfo as a Qt meta-type so that QList<VoiceInfo> can serve as a QTest data column.
Q_DECLARE_METATYPE(lirra::VoiceInfo)

class SentenceLoopTest : public QObject {
    Q_OBJECT
private slots:
    void everyPlayCarriesItsEnd_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint32>("lengthMs");
        QTest::addColumn<QStringList>("expected");
        // Row 0 starts at label 10 (1000 ms) and ends where row 1 starts, at label 30 (3000 ms).
        QTest::newRow("first row ends at the next label") << 0 << 9000 << QStringList{"from 1000", "to 3000", "command play"};
        // Row 2 is last in lesson 1, so with a 9000 ms sound it ends at 9000 − 100 = 8900 ms.
        QTest::newRow("last row before a header ends 100 ms before the sound's end")
            << 2 << 9000 << QStringList{"from 6000", "to 8900", "command play"};
        // A length of 0 gives no end to work out, so only the start is set.
        QTest::newRow("last row with the length not yet known plays without an end")
            << 2 << 0 << QStringList{"from 6000", "command play"};
    }
    void everyPlayCarriesItsEnd()
    {
        QFETCH(int, row);
        QFETCH(qint32, lengthMs);
        QFETCH(QStringList, expected);
        Rig rig(threeSentences(), lengthMs);
        rig.loop.selectRow(row);
        rig.loop.playSentence();
        QCOMPARE(rig.control.calls, expected);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
    }

    // The play starts with no end set because the length is unknown. Once the length reads 9000,
    // the loop ends the play itself when the position passes 9000 − 150 = 8850: at 8850 it still
    // plays, and at 8851 it moves to Pausing.
    void lastSentenceEndsOnceThePositionPassesOneHundredFiftyBeforeTheEnd()
    {
        Rig rig(threeSentences(), 0);
        rig.loop.selectRow(2);
        rig.loop.playSentence();
        rig.control.lengthMs = 9000; // mpv has loaded the file meanwhile
        rig.control.tick(8850);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
        rig.control.tick(8851);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
    }

    void orderOfSentences_data()
    {
        QTest::addColumn<int>("plays");
        QTest::addColumn<bool>("random");
        QTest::addColumn<QList<double>>("picks");
        QTest::addColumn<QList<int>>("rows");
        // With R = 1 each row plays once, and after row 2, the last, the order starts again at row
        // 0.
        QTest::newRow("R = 1 sequential wraps after the last")
            << 1 << false << QList<double>{} << QList<int>{0, 1, 2, 0, 1};
        QTest::newRow("R = 3 plays each three times") << 3 << false << QList<double>{} << QList<int>{0, 0, 0, 1, 1, 1, 2};
        // The expected rows match reading each pick as floor(pick × 3). After row 0, the picks 0.1
        // and 0.2 give row 0 again and are passed over, and 0.9 gives row 2. Then 0.5 gives row 1,
        // and 0.1 gives row 0.
        QTest::newRow("random takes the first pick that differs")
            << 1 << true << QList<double>{0.1, 0.2, 0.9, 0.5, 0.1} << QList<int>{0, 2, 1, 0};
        // After row 0, three picks in a row (0.0, 0.1, 0.2) give row 0 again; the third is kept,
        // so row 0 plays twice, and then 0.7 gives row 2.
        QTest::newRow("random after three equal picks keeps the third")
            << 1 << true << QList<double>{0.0, 0.1, 0.2, 0.7} << QList<int>{0, 0, 2};
    }
    void orderOfSentences()
    {
        QFETCH(int, plays);
        QFETCH(bool, random);
        QFETCH(QList<double>, picks);
        QFETCH(QList<int>, rows);
        Rig rig;
        LoopOptions options;
        options.playsPerSentence = plays;
        options.randomOrder = random;
        rig.loop.setOptions(options);
        rig.random.values = picks;
        // The first play takes the selected row, row 0, without drawing a pick; each later row
        // follows a finished play and pause.
        rig.loop.playSentence();
        QList<int> played{rig.loop.selectedRow()};
        while (played.size() < rows.size()) {
            rig.finishPlayAndPause();
            played << rig.loop.selectedRow();
        }
        QCOMPARE(played, rows);
        // Seeds from one clock reading would give equal picks: the generator is seeded once.
        QCOMPARE(rig.random.seeds.size(), random ? 1 : 0);
    }

    void randomWithOneSentencePlaysItAgain()
    {
        QList<CourseRecord> records{header(u"a.mp3"_qs), sentence(u"0"_qs, u"Only one sentence.只有一句。"_qs)};
        Rig rig(records);
        LoopOptions options;
        options.randomOrder = true;
        rig.loop.setOptions(options);
        rig.random.values = {0.3, 0.6, 0.9};
        rig.loop.playSentence();
        // With one sentence every pick lands on row 0, so the loop plays it again instead of
        // resting.
        rig.finishPlayAndPause();
        QCOMPARE(rig.loop.selectedRow(), 0);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
    }

    void pauseIntervalFollowsTheSetting_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("intervalMs");
        // The interval is the setting in milliseconds plus 10, so 0 s still waits 10 ms and 1.5 s
        // waits 1510 ms.
        QTest::newRow("0") << 0.0 << 10;
        QTest::newRow("0.5") << 0.5 << 510;
        QTest::newRow("1.5") << 1.5 << 1510;
        QTest::newRow("90") << 90.0 << 90010;
    }
    void pauseIntervalFollowsTheSetting()
    {
        QFETCH(double, seconds);
        QFETCH(int, intervalMs);
        Rig rig;
        rig.loop.setPauseSeconds(seconds);
        QCOMPARE(rig.loop.pauseIntervalMs(), intervalMs);
    }

    void theEndOfAPlayIsActedOnOnce()
    {
        Rig rig;
        rig.loop.playSentence();
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
        QCOMPARE(rig.pause().starts, 1);
        QCOMPARE(rig.loop.repeatCount(), 0); // R = 1: the round is over, the next row is selected
        rig.control.calls.clear();
        // After the end has been handled, more ticks at the same position must neither restart the
        // pause nor send a play.
        for (int i = 0; i < 5; ++i)
            rig.control.tick(rig.control.positionMs); // the control stays at the end
        QCOMPARE(rig.pause().starts, 1);
        QVERIFY(rig.control.calls.isEmpty()); // no "play" that the same handler stops
    }

    void speechOrder_data()
    {
        QTest::addColumn<bool>("chineseFirst");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("Chinese after the English")
            << false << QStringList{"play", "end → speak 早上好，汤姆。", "speech end → pause"};
        QTest::newRow("Chinese before the English")
            << true << QStringList{"speak 早上好，汤姆。", "speech end → play", "end → pause"};
    }
    void speechOrder()
    {
        QFETCH(bool, chineseFirst);
        QFETCH(QStringList, events);
        Rig rig;
        rig.voice.voices = {{u"en"_qs, u"English"_qs}, {u"cmn"_qs, u"Chinese (Simplified, Mandarin)"_qs}};
        LoopOptions options;
        options.speakChinese = true;
        options.chineseFirst = chineseFirst;
        rig.loop.setOptions(options);
        QStringList seen;
        // Notes one event per step and checks in this order: a play not yet noted under this
        // prefix, speech under way with the text last spoken, or a pending pause.
        auto note = [&](const QString &what) {
            if (rig.control.mode == MultimediaControl::ModePlaying && !seen.contains(what + u"play"_qs))
                seen << what + u"play"_qs;
            else if (rig.voice.tts_is_speaking())
                seen << what + u"speak "_qs + rig.voice.spoken.last();
            else if (rig.loop.isPauseTimerActive())
                seen << what + u"pause"_qs;
        };
        rig.loop.playSentence();
        note({});
        // Each branch feeds events in the order the loop waits for them: speech before the play
        // when Chinese comes first, and the play's end before speech otherwise.
        if (chineseFirst) {
            rig.voice.finishSpeaking();
            note(u"speech end → "_qs);
            rig.control.tickToEnd();
            note(u"end → "_qs);
        } else {
            rig.control.tickToEnd();
            note(u"end → "_qs);
            rig.voice.finishSpeaking();
            note(u"speech end → "_qs);
        }
        QCOMPARE(seen, events);
        // Of the two voices only "cmn" is described as Simplified, so it is the one selected.
        QCOMPARE(rig.voice.selected, u"cmn"_qs);
    }

    // The Chinese line is read by the first voice described as "Simplified"; without one, by the
    // voice the speech engine starts with.
    void theChineseVoice_data()
    {
        QTest::addColumn<QList<VoiceInfo>>("voices");
        QTest::addColumn<QString>("selected");
        QTest::newRow("the first Simplified voice")
            << QList<VoiceInfo>{{u"en"_qs, u"English"_qs}, {u"cmn"_qs, u"Chinese (Simplified, Mandarin)"_qs},
                                {u"yue"_qs, u"Chinese (Simplified, Cantonese)"_qs}}
            << u"cmn"_qs;
        // A Chinese voice that is not described as Simplified is not chosen, and the selection
        // stays empty.
        QTest::newRow("no Simplified voice: the default reads")
            << QList<VoiceInfo>{{u"en"_qs, u"English"_qs}, {u"zh"_qs, u"Chinese (Mandarin)"_qs}} << QString();
        QTest::newRow("no voices at all") << QList<VoiceInfo>{} << QString();
    }
    void theChineseVoice()
    {
        QFETCH(QList<VoiceInfo>, voices);
        QFETCH(QString, selected);
        Rig rig;
        rig.voice.voices = voices;
        LoopOptions options;
        options.speakChinese = true;
        rig.loop.setOptions(options);
        rig.loop.playSentence();
        rig.control.tickToEnd();
        // Only the Chinese half of row 0 is spoken, and only once.
        QCOMPARE(rig.voice.spoken, QStringList{u"早上好，汤姆。"_qs});
        QCOMPARE(rig.voice.selected, selected);
        // An empty expected selection means that no select call reached the voice at all.
        if (selected.isEmpty())
            QVERIFY(!rig.voice.calls.join(u'|').contains(u"select"_qs));
        // With Chinese after the English, it is the speech end that starts the pause.
        rig.voice.finishSpeaking();
        QVERIFY(rig.loop.isPauseTimerActive());
    }

    void speechEndsThatDoNotBelongToTheLastStreamAreIgnored()
    {
        Rig rig;
        LoopOptions options;
        options.speakChinese = true;
        options.chineseFirst = true;
        rig.loop.setOptions(options);
        rig.loop.playSentence();
        // An end from an earlier speech stream must not end the current one, so the loop keeps
        // speaking and never sends the English play.
        rig.voice.sendStaleEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::SpeakingFirst);
        QVERIFY(!rig.control.calls.contains(u"command play"_qs));
    }

    void anEmptyChineseLineGoesOnAtOnce()
    {
        // Row 0's text has no double-byte character, so its Chinese part is empty.
        QList<CourseRecord> records{header(u"a.mp3"_qs), sentence(u"0"_qs, u"No translation at all"_qs),
                                    sentence(u"20"_qs, u"Second sentence here.第二句。"_qs)};
        Rig rig(records);
        LoopOptions options;
        options.speakChinese = true;
        rig.loop.setOptions(options);
        rig.loop.playSentence();
        // With nothing to speak after the English, the loop goes straight to the pause.
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
        options.chineseFirst = true;
        rig.loop.setOptions(options);
        rig.loop.selectRow(0);
        // With Chinese first and nothing to speak, the play starts at once instead of waiting for
        // a speech end.
        rig.loop.playSentence();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
    }

    void dictationRepeatsTheSentenceWithoutEnd()
    {
        Rig rig;
        rig.loop.setView(LearnerView::Dictation);
        LoopOptions options;
        options.speakChinese = true; // never spoken in dictation
        rig.loop.setOptions(options);
        rig.loop.playSentence();
        // Four full rounds with R = 1 still leave row 0 selected, because dictation stays on its
        // sentence.
        for (int i = 0; i < 4; ++i)
            rig.finishPlayAndPause();
        QCOMPARE(rig.loop.selectedRow(), 0);
        QVERIFY(rig.voice.spoken.isEmpty());
        QVERIFY(!rig.loop.lines().englishVisible);
    }

    void singlePlayShowsWithoutSoundAndCountsNothing()
    {
        Rig rig;
        rig.loop.setSinglePlay(true);
        rig.loop.playSentence();
        // Single play shows both lines without sending play, and neither the sentence record nor
        // the lesson header gains a count.
        QVERIFY(!rig.control.calls.contains(u"command play"_qs));
        QCOMPARE(rig.loop.lines().english, u"Good morning, Tom."_qs);
        QCOMPARE(rig.loop.lines().chinese, u"早上好，汤姆。"_qs);
        QCOMPARE(rig.records[1].learnedCount, 0);
        QCOMPARE(rig.records[0].learnedCount, 0);
    }

    void aPlayIsCountedOnceHeardToItsEnd()
    {
        Rig rig;
        NotingHost host;
        rig.loop.setHost(&host);
        QSignalSpy learned(&rig.loop, &SentenceLoop::learnedChanged);
        rig.loop.playSentence();
        // At 2000 ms the play has not reached its 3000 ms end, so nothing is counted yet.
        rig.control.tick(2000);
        QCOMPARE(rig.records[1].learnedCount, 0);
        QCOMPARE(host.counted, 0);
        // The selection may move during the play: the play counts for the sentence it played.
        rig.loop.selectRow(2);
        rig.control.tickToEnd();
        // records[1] is row 0 (records[0] is the header), and the header's count rises with it;
        // records[3], which is row 2, is untouched.
        QCOMPARE(rig.records[1].learnedCount, 1);
        QCOMPARE(rig.records[3].learnedCount, 0);
        QCOMPARE(rig.records[0].learnedCount, 1);
        QCOMPARE(rig.loop.rows()[0].learned, 1);
        QCOMPARE(host.counted, 1);
        QCOMPARE(learned.size(), 1);
        // learnedChanged is emitted once, carrying the played row, 0.
        QCOMPARE(learned[0][0].toInt(), 0);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
    }

    // A play fails when its sound does not start or stops before half of its stretch could have
    // been heard (a missing, empty, undecodable or damaged file): the loop rests, the host is told
    // once and nothing is counted. Row 0 plays 1.0 s to 3.0 s.
    void aPlayThatCouldNotBeHeardFails_data()
    {
        QTest::addColumn<bool>("playRefused");
        QTest::addColumn<int>("heardUpToMs"); // where the control stops by itself, -1: never starts
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("failed");
        // The control refuses play, so the sound never starts.
        QTest::newRow("no sound file: play refused") << true << -1 << 1.0 << true;
        // Stopping at 1000 ms, the stretch's start, leaves nothing heard.
        QTest::newRow("undecodable: stops at once") << false << 1000 << 1.0 << true;
        // 1400 − 1000 = 400 ms of the 2000 ms stretch is heard, which is less than half.
        QTest::newRow("damaged after 0.4 s") << false << 1400 << 1.0 << true;
        // 2500 − 1000 = 1500 ms is heard, more than half, so the play counts.
        QTest::newRow("stops 0.5 s early: heard") << false << 2500 << 1.0 << false;
        QTest::newRow("at half speed 1.9 s of sound is heard") << false << 2900 << 0.5 << false;
        QTest::newRow("at double speed 1.1 s of sound is heard") << false << 2100 << 2.0 << false;
        // At double speed, a stop at 1500 ms gives 0.5 s of sound and fails, while a stop at 2100
        // ms (1.1 s) passes.
        QTest::newRow("at double speed 0.5 s is not") << false << 1500 << 2.0 << true;
    }
    void aPlayThatCouldNotBeHeardFails()
    {
        QFETCH(bool, playRefused);
        QFETCH(int, heardUpToMs);
        QFETCH(double, speed);
        QFETCH(bool, failed);
        Rig rig;
        NotingHost host;
        rig.loop.setHost(&host);
        rig.control.speed = speed;
        if (playRefused)
            rig.control.failCommands << u"play"_qs;
        QSignalSpy playing(&rig.loop, &SentenceLoop::playingChanged);
        rig.loop.playSentence();
        if (!playRefused) {
            rig.control.tick(heardUpToMs);
            // The control stops by itself at heardUpToMs, before the stretch's end.
            rig.control.stopAtOnce();
        }
        QCOMPARE(host.failed, failed ? 1 : 0);
        QCOMPARE(host.counted, failed ? 0 : 1);
        QCOMPARE(rig.records[1].learnedCount, failed ? 0 : 1);
        QCOMPARE(rig.records[0].learnedCount, failed ? 0 : 1);
        // A failed play leaves the loop Idle with no pause, and a heard one pauses as after a
        // normal end.
        QCOMPARE(rig.loop.state(), failed ? SentenceLoop::State::Idle : SentenceLoop::State::Pausing);
        QCOMPARE(rig.loop.isPauseTimerActive(), !failed);
        QVERIFY(!playing.isEmpty());
        // Either way, the last playingChanged reports false.
        QCOMPARE(playing.last()[0].toBool(), false);
        // A failed loop stays at rest: no tick starts anything.
        rig.control.calls.clear();
        rig.control.tick(rig.control.positionMs);
        QCOMPARE(host.failed, failed ? 1 : 0);
        if (failed)
            QVERIFY(rig.control.calls.isEmpty());
    }

    void aClickedStretchCarriesTheLoopOnWithoutCounting()
    {
        Rig rig;
        rig.loop.playSentence();
        rig.loop.stopSound(); // a right click on the waveform: the loop rests
        // A stretch played by hand runs from 2000 to 3000 ms and is not counted at its end.
        rig.loop.playStretch(2000, 3000);
        QCOMPARE(rig.control.calls.mid(rig.control.calls.size() - 3),
                 (QStringList{"from 2000", "to 3000", "command play"}));
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Playing);
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
        QCOMPARE(rig.records[1].learnedCount, 0);
        // fire() returns true because the pause was pending, and the pause still carries the loop
        // on: row 1 is selected and played from 3000 to 6000 ms.
        QVERIFY(rig.pause().fire());
        QCOMPARE(rig.loop.selectedRow(), 1);
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
        QCOMPARE(rig.control.calls.mid(rig.control.calls.size() - 3),
                 (QStringList{"from 3000", "to 6000", "command play"}));
    }

    void aShownDictationAnswerStaysShownAtTheRepeats()
    {
        Rig rig;
        rig.loop.setView(LearnerView::Dictation);
        rig.loop.playSentence();
        QVERIFY(!rig.loop.lines().englishVisible);
        // The reveal holds over the following repeats until it is taken back.
        rig.loop.setEnglishRevealed(true);
        rig.finishPlayAndPause();
        QVERIFY(rig.loop.lines().englishVisible);
        rig.finishPlayAndPause();
        QVERIFY(rig.loop.lines().englishVisible);
        rig.loop.setEnglishRevealed(false);
        rig.finishPlayAndPause();
        QVERIFY(!rig.loop.lines().englishVisible);
    }

    void aRowClickPlaysOnceAndStops()
    {
        Rig rig;
        // A row click plays row 1 from its label 30 to row 2's label 60, and no pause or next row
        // follows its end.
        rig.loop.playRowOnce(1);
        QCOMPARE(rig.control.calls, (QStringList{"from 3000", "to 6000", "command play"}));
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Idle);
        QVERIFY(!rig.loop.isPauseTimerActive());
        QCOMPARE(rig.loop.selectedRow(), 1);
    }

    void enteringIdleCancelsAPendingPause()
    {
        Rig rig;
        rig.loop.playSentence();
        rig.control.tickToEnd();
        QVERIFY(rig.loop.isPauseTimerActive());
        rig.loop.stopAll();
        QVERIFY(!rig.loop.isPauseTimerActive());
        // fire() returns false on a timer that stopAll has stopped.
        QVERIFY(!rig.pause().fire());
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Idle);
    }

    void oddLabels_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("expected");
        // Only leading digits count: "x30" has none, so it does not give 3000 ms, and the row
        // plays nothing.
        QTest::newRow("leading digits count") << "12a" << "x30" << QStringList{};
        QTest::newRow("decreasing plays nothing") << "50" << "20" << QStringList{};
        QTest::newRow("equal plays nothing") << "20" << "20" << QStringList{};
        // The clamped start still lies after the end at 3000 ms, so nothing plays.
        QTest::newRow("huge start is clamped, nothing to play")
            << "99999999999999999999999" << "30" << QStringList{};
        // 2147483647 is the largest qint32, the bound that the end is clamped to.
        QTest::newRow("huge end stays inside the control's range")
            << "10" << "99999999999999" << QStringList{"from 1000", "to 2147483647", "command play"};
    }
    void oddLabels()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, expected);
        QList<CourseRecord> records{header(u"a.mp3"_qs), sentence(start, u"First sentence here.第一句。"_qs),
                                    sentence(end, u"Second sentence here.第二句。"_qs)};
        Rig rig(records);
        rig.loop.playSentence();
        QCOMPARE(rig.control.calls, expected);
        // Whatever was played, the loop goes on to the next sentence.
        rig.control.tickToEnd();
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Pausing);
        QCOMPARE(rig.loop.selectedRow(), 1);
    }

    void aLessonWithoutSentencesRests()
    {
        // The lone record "short" leaves lesson 1 without any sentence to play.
        QList<CourseRecord> records{header(u"a.mp3"_qs), sentence(u"0"_qs, u"short"_qs)};
        Rig rig(records);
        rig.loop.playSentence();
        rig.control.tick(500);
        QCOMPARE(rig.loop.state(), SentenceLoop::State::Idle);
        // With no rows, nextRow gives -1 and the control gets no call.
        QCOMPARE(rig.loop.nextRow(), -1);
        QVERIFY(rig.control.calls.isEmpty());
    }

    void englishFontSize_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("points");
        // Up to 18 characters the size stays at 48 points, 19 characters give 47, and from 90
        // characters on it stays at 10.
        QTest::newRow("empty") << 0 << 48;
        QTest::newRow("18") << 18 << 48;
        QTest::newRow("19") << 19 << 47;
        QTest::newRow("90") << 90 << 10;
        QTest::newRow("91") << 91 << 10;
        QTest::newRow("200") << 200 << 10;
    }
    void englishFontSize()
    {
        QFETCH(int, characters);
        QFETCH(int, points);
        QCOMPARE(englishFontPointSize(QString(characters, u'a')), points);
    }

    void speakerTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        // The tag before a full-width or ASCII colon is dropped when the colon is near the start.
        // A colon after one or three characters goes, while a colon at the sixth character stays.
        QTest::newRow("one-character tag, full-width colon") << u"甲：你好。"_qs << u"你好。"_qs;
        QTest::newRow("three-character tag") << u"李小明：你好。"_qs << u"你好。"_qs;
        QTest::newRow("ASCII colon") << u"A:你好"_qs << u"你好"_qs;
        QTest::newRow("colon at 6 stays") << u"一二三四五：你好"_qs << u"一二三四五：你好"_qs;
        // Tags are stripped again from what remains, so "甲：" goes and then "乙丙：" goes.
        QTest::newRow("each test looks at what is left") << u"甲：乙丙：你好"_qs << u"你好"_qs;
        QTest::newRow("no tag") << u"你好。"_qs << u"你好。"_qs;
    }
    void speakerTag()
    {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(withoutSpeakerTag(text), spoken);
    }

    void dictationMaskHidesLettersAndTheSignsBetween()
    {
        // Letters become #, and so do '[', '_' and '`', which lie between 'Z' and 'a' in ASCII;
        // the comma, spaces, digit and '!' stay.
        QCOMPARE(dictationMask(u"Hi, [you]_`z` 3!"_qs), u"##, ######### 3!"_qs);
        // '@', '{' and '}' lie outside the A to z range, and 中 is kept as well, so nothing
        // changes.
        QCOMPARE(dictationMask(u"@{中}"_qs), u"@{中}"_qs);
    }

    void fullTextListsTheLessonInColour()
    {
        const QList<SentenceRow> rows{{1, 2, 0, u"One."_qs, u"一。\r\n"_qs}, {2, 3, 0, u"Two."_qs, u""_qs}};
        const FullText full = fillFullText(rows);
        // The text opens with three spaces and a line end and closes with a line end and three
        // spaces; "Two." has an empty Chinese part, which adds no line.
        QCOMPARE(full.plainText(), u"   \r\nOne.\r\n一。\r\nTwo.\r\n\r\n   "_qs);
        // Each English line and each Chinese line is its own run with its own colour.
        QCOMPARE(full.runs[1], (FullTextRun{u"One.\r\n"_qs, FullTextEnglishColor}));
        QCOMPARE(full.runs[2], (FullTextRun{u"一。\r\n"_qs, ChineseLineColor}));
        // The search ignores case and returns the index in the plain text. The opening takes 5
        // characters, "One.\r\n" takes 6 and "一。\r\n" takes 4, so "Two." starts at 15; an empty
        // search gives -1.
        QCOMPARE(full.findEnglish(u"two."_qs), 15);
        QCOMPARE(full.findEnglish(u""_qs), -1);
        // A Chinese part without a line end of its own ends its line all the same.
        const FullText joined = fillFullText({{1, 2, 0, u"One."_qs, u"一。"_qs}, {2, 3, 0, u"Two."_qs, u"二。"_qs}});
        QCOMPARE(joined.plainText(), u"   \r\nOne.\r\n一。\r\nTwo.\r\n二。\r\n\r\n   "_qs);
    }
};

// Runs the slots under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(SentenceLoopTest)
#include "sentence_loop_test.moc"

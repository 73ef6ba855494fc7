/*
 * Drives LearnerSession through a SessionRig, which exposes paths, INI settings, a multimedia
 * control that records calls, a message sink with scripted answers, a decoder, a voice and a
 * launcher. Each test writes a course with writeCourse, optionally stores settings with setting,
 * and calls start. It then presses toolbar keys, hot keys and edit buttons and checks the
 * session's lists, options, caption and toolbar state, together with what reached the control, the
 * sink and the files. The first-play and pause timers are fired by the test through firstPlay and
 * pause. Sound progress is driven by control.tick, tickToEnd and stopAtOnce. File contents are
 * compared byte for byte with encodeCourse and the plan file codec, to prove what was or was not
 * written back.
 */
#include "core/learner/learner_session.h"

#include "core/learner/plan_file.h"
#include "support/file_bytes.h"
#include "support/learner_session_rig.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {

// Course name used by the single-course tests. It is also the settings section and the media
// subfolder name, as the expected sound path shows.
const QString Course1 = QStringLiteral("课本");

} // namespace

// Registered so these enums can serve as QTest data columns.
Q_DECLARE_METATYPE(lirra::SentenceLoop::State)
Q_DECLARE_METATYPE(lirra::LearnerPanel)
Q_DECLARE_METATYPE(lirra::LearnerView)
Q_DECLARE_METATYPE(lirra::AnswerPlacement)

class LearnerSessionTest : public QObject {
    Q_OBJECT
private slots:
    void aFreshCourseStartsWithTheDefaultsAndQueuesItsFirstPlay()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3, 2}));
        LearnerSession &s = rig.start();
        // Default-constructed options are the reference for the check boxes, since no settings
        // were stored.
        const LearnerOptions defaults;
        QCOMPARE(s.options().firstStudyCount, u"5"_qs);
        QCOMPARE(s.options().reviewCount, u"3"_qs);
        QCOMPARE(s.options().playsPerSentence, u"1"_qs);
        QCOMPARE(s.options().pauseSeconds, u"0"_qs);
        QVERIFY(!s.options().goldenSection);
        QVERIFY(!s.options().randomOrder);
        QCOMPARE(s.options().checks, defaults.checks);
        QVERIFY(s.toolbar().lessonStepsVisible);
        QCOMPARE(s.selectedLessonRow(), 0);
        QCOMPARE(s.sentenceRows().size(), 3);
        QCOMPARE(s.sentenceText(), u"Lesson 1 sentence 1.第1课第1句。"_qs);
        // The lesson sound is opened from a subfolder of the data folder named after the course.
        QCOMPARE(rig.control.fileName, rig.env.paths.dataFolder() + u"/课本/第1课.mp3"_qs);
        // The first sound does not wait: one play is queued, not started inside the load.
        QVERIFY(!rig.control.calls.contains(u"command play"_qs));
        // fire() returns true because a first play was queued, and firing it sets the control
        // playing.
        QVERIFY(rig.firstPlay().fire());
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
        QCOMPARE(s.caption(), u"Lirra之音 V3.1　　　 课程：第1课"_qs);
        // Restoring wrote only the study-mode pair; opening the lesson wrote its number.
        QSettings ini(rig.settings.fileOf(u"tavo"_qs), QSettings::IniFormat);
        QStringList keys = ini.allKeys();
        keys.sort();
        // Three keys in all. option10 and option11 hold the study-mode pair ("0" and "1" here,
        // free study), and listview1no holds the lesson number counted from 1 for row 0.
        QCOMPARE(keys.size(), 3);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"option10"_qs), u"0"_qs);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"option11"_qs), u"1"_qs);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"listview1no"_qs), u"1"_qs);
    }

    void storedSettingsOutsideTheirListsFallBack_data()
    {
        // Each row stores one value outside what the session accepts. The session must use the
        // default instead, including for the course position in bookboot/file1 and for the lesson
        // number, which falls back to row 0.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("first-study count 11") << Course1 << "combotext0" << "11";
        QTest::newRow("plays not a number") << Course1 << "combotext2" << "abc";
        QTest::newRow("pause not in the list") << Course1 << "combotext3" << "0.7";
        QTest::newRow("check box neither 1 nor 0") << Course1 << "Check20" << "yes";
        QTest::newRow("course position too large") << "bookboot" << "file1" << "7";
        QTest::newRow("course position negative") << "bookboot" << "file1" << "-1";
        QTest::newRow("course position no number") << "bookboot" << "file1" << "x";
        QTest::newRow("lesson number too large") << Course1 << "listview1no" << "99";
        QTest::newRow("lesson number 0") << Course1 << "listview1no" << "0";
        QTest::newRow("lesson number no number") << Course1 << "listview1no" << "二";
    }
    void storedSettingsOutsideTheirListsFallBack()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        rig.setting(section, key, value);
        LearnerSession &s = rig.start();
        QCOMPARE(s.coursePosition(), 0);
        QCOMPARE(s.selectedLessonRow(), 0);
        const LearnerOptions defaults;
        QCOMPARE(s.options().firstStudyCount, defaults.firstStudyCount);
        QCOMPARE(s.options().playsPerSentence, defaults.playsPerSentence);
        QCOMPARE(s.options().pauseSeconds, defaults.pauseSeconds);
        QCOMPARE(s.options().checks, defaults.checks);
        // With the pause back at "0", the interval is 10 ms: the loop adds 10 ms to the chosen
        // seconds, as 90 seconds giving 90010 in speechBoxesWriteTheirSettings shows.
        QCOMPARE(s.loop().pauseIntervalMs(), 10);
    }

    void badCourseFilesLeaveAnEmptyOrPartialCourseThatIsNeverWrittenBack_data()
    {
        // Both byte rows must load as a course with no lessons.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lessons");
        QTest::newRow("unreadable") << QByteArray("abc") << 0;
        QTest::newRow("count beyond the bytes") << QByteArray::fromHex("ffffff7f40e20100") << 0;
    }
    void badCourseFilesLeaveAnEmptyOrPartialCourseThatIsNeverWrittenBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lessons);
        SessionRig rig;
        const QString path = rig.env.paths.courseFilePath(Course1);
        QVERIFY(writeFileBytes(path, bytes));
        LearnerSession &s = rig.start();
        QCOMPARE(s.lessonRows().size(), lessons);
        // With no lesson, nothing was queued, so fire() reports false.
        QVERIFY(!rig.firstPlay().fire());
        // A key press, a hot key and unload would otherwise update or save the course, yet the
        // file must keep the bytes the test wrote.
        s.press(u"浏览"_qs);
        s.hotKey(Qt::Key_F10);
        s.unload();
        QCOMPARE(fileBytes(path), bytes);
        // Told once, at the load, naming the file.
        QCOMPARE(rig.sink.messages.size(), 1);
        QVERIFY(rig.sink.messages[0].text.contains(QDir::toNativeSeparators(path)));
    }

    void aCourseWithFewerRecordsThanAnnouncedIsUsedButNotWrittenBack()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        const QString path = rig.env.paths.courseFilePath(Course1);
        QByteArray bytes = fileBytes(path);
        bytes[0] = char(9); // announces 9 records, holds 4
        QVERIFY(writeFileBytes(path, bytes));
        LearnerSession &s = rig.start();
        QCOMPARE(s.sentenceRows().size(), 3);
        // Told once, at the load: the file, and that progress lasts this session only.
        QCOMPARE(rig.sink.messages.size(), 1);
        QVERIFY(rig.sink.messages[0].text.startsWith(u"课程文件不完整"_qs));
        QVERIFY(rig.sink.messages[0].text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(rig.sink.messages[0].text.contains(u"本次的学习进度只保留到程序关闭"_qs));
        rig.firstPlay().fire();
        // Hearing the play to its end counts one learned play in the lesson header, in memory
        // only.
        rig.control.tickToEnd();
        QCOMPARE(rig.headerLearned(0), 1);
        // Clearing does not claim a success it did not have.
        rig.sink.answers = {true};
        // With Yes scripted, the question and the result each add a message, making three. The
        // third says the counts were cleared for this run only.
        s.clearLearnedCounts();
        QCOMPARE(rig.sink.messages.size(), 3);
        QVERIFY(rig.sink.messages[2].text.startsWith(u"课程文件没有完整读入，已学数量只在本次运行中清除"_qs));
        s.unload();
        // Unload adds no message and leaves the file with the bytes written before the start.
        QCOMPARE(rig.sink.messages.size(), 3);
        QCOMPARE(fileBytes(path), bytes);
    }

    void noCourseAtAll()
    {
        // Without any course file the position is −1. Every toolbar key, hot key, start-day change
        // and unload must be harmless, and none may send a play command.
        SessionRig rig;
        LearnerSession &s = rig.start();
        QCOMPARE(s.coursePosition(), -1);
        for (const QString &key : {u"浏览"_qs, u"听写"_qs, u"全文"_qs, u"习题"_qs, u"前课"_qs, u"后课"_qs, u"上句"_qs, u"播放"_qs})
            s.press(key);
        for (int key : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10})
            s.hotKey(key);
        s.changeStartDay(u"1"_qs);
        s.unload();
        QVERIFY(!rig.control.calls.contains(u"command play"_qs));
    }

    void aLessonWithoutListedSentencesRests()
    {
        // A lesson listed with zero sentences: after the queued play, 浏览 and F9, the loop is still
        // Idle and nothing is told.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({0, 2}));
        LearnerSession &s = rig.start();
        QCOMPARE(s.sentenceRows().size(), 0);
        rig.firstPlay().fire();
        s.press(u"浏览"_qs);
        s.hotKey(Qt::Key_F9);
        QCOMPARE(s.loop().state(), SentenceLoop::State::Idle);
        QVERIFY(rig.sink.messages.isEmpty());
    }

    // A lesson sound that is missing, or stops at once (empty, not MP3, damaged): one message
    // naming the file, the loop at rest, nothing counted, 播放 up.
    void aSoundThatCannotPlayIsToldOnceAndNothingIsCounted_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << true;
        QTest::newRow("stops at once") << false;
    }
    void aSoundThatCannotPlayIsToldOnceAndNothingIsCounted()
    {
        QFETCH(bool, missing);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        // option11 "0" selects the golden-section mode, so plan progress can be checked as well as
        // the header count.
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        const QString sound = rig.env.paths.dataFolder() + u"/课本/第1课.mp3"_qs;
        if (missing)
            rig.control.missingFiles << sound;
        LearnerSession &s = rig.start();
        rig.firstPlay().fire();
        if (!missing) {
            // Before the stop, the play has begun: either 播放 shows down or the control reports
            // playing.
            QVERIFY(s.toolbar().playPressed || rig.control.mode == MultimediaControl::ModePlaying);
            rig.control.stopAtOnce();
        }
        QCOMPARE(rig.sink.messages.size(), 1);
        QVERIFY(rig.sink.messages[0].text.contains(QDir::toNativeSeparators(sound)));
        QCOMPARE(rig.sink.messages[0].icon, MessageIcon::Warning);
        QCOMPARE(s.loop().state(), SentenceLoop::State::Idle);
        QVERIFY(!s.toolbar().playPressed);
        QCOMPARE(rig.headerLearned(0), 0);
        QCOMPARE(s.plan().slotProgress()[0], 0);
        // Nothing more happens by itself; 播放 tries again and tells again.
        rig.control.tick(rig.control.positionMs);
        // A tick at the current position must not start the pause timer, since the failed play
        // does not count as a finished one.
        QVERIFY(!rig.pause().isActive());
        QCOMPARE(rig.sink.messages.size(), 1);
        s.press(u"播放"_qs);
        if (!missing)
            rig.control.stopAtOnce();
        // Pressing 播放 again adds exactly one more message, and still nothing is counted.
        QCOMPARE(rig.sink.messages.size(), 2);
        QCOMPARE(rig.headerLearned(0), 0);
    }

    void aCourseNameWithIniSpecialCharactersKeepsItsSettings()
    {
        SessionRig rig;
        // The name holds characters with meaning in INI files (=, ;, brackets, #, % and a
        // backslash). Settings written in the first session must come back under that exact name.
        const QString name = u"a=b;[c]#%\\d"_qs;
        rig.writeCourse(name, courseOf({1, 1}));
        {
            LearnerSession &s = rig.start();
            s.chooseStudyMode(true);
            s.choosePause(u"1.5"_qs);
            s.unload();
        }
        LearnerSession &s = rig.start();
        QCOMPARE(s.courseName(), name);
        QVERIFY(s.options().goldenSection);
        QCOMPARE(s.options().pauseSeconds, u"1.5"_qs);
        // The plan file is found under the same unusual name.
        QVERIFY(QFile::exists(rig.env.paths.planFilePath(name)));
    }

    void goldenSectionCountsHeardPlaysAndEndsTheTaskAfterTheFiftieth()
    {
        // Golden section: each play heard to its end counts once, for the day's task and for the
        // header. The 50th play fills day 1's task, and the next attempt moves to slot 1 and day 2
        // and queues a first play again.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({10, 2, 2}));
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        LearnerSession &s = rig.start();
        QVERIFY(s.options().goldenSection);
        // In this mode the lesson step buttons are hidden.
        QVERIFY(!s.toolbar().lessonStepsVisible);
        s.press(u"浏览"_qs); // plays the first sentence
        QCOMPARE(s.caption(), u"Lirra之音 V3.1　　　第 1 天任务：50　已学：0　　课程：第1课"_qs);
        rig.control.tickToEnd(); // heard: counted
        QCOMPARE(s.caption(), u"Lirra之音 V3.1　　　第 1 天任务：50　已学：1　　课程：第1课"_qs);
        rig.pause().fire();
        for (int play = 2; play <= 49; ++play)
            rig.finishPlayAndPause();
        QCOMPARE(s.plan().slotProgress()[0], 49);
        QCOMPARE(s.plan().currentSlot(), 0);
        rig.finishPlayAndPause(); // the 50th play is heard; the next attempt chooses the next task
        QCOMPARE(s.plan().slotProgress()[0], 50);
        QCOMPARE(rig.headerLearned(0), 50);
        // The slot changes only after the 50th play, not at the 49th.
        QCOMPARE(s.plan().currentSlot(), 1);
        QCOMPARE(s.plan().planDay(), 2);
        QVERIFY(rig.firstPlay().isActive());
        rig.firstPlay().fire();
        QCOMPARE(s.caption(), u"Lirra之音 V3.1　　　第 2 天任务：30　已学：0　　课程：第1课"_qs);
    }

    void whenThePlanIsOverTheLastSlotIsShownAndStudyGoesOn()
    {
        // With combotext0 and combotext1 both "1", the plan of this one-lesson course runs out.
        // After that, study goes on with the caption showing the last slot, day 34 with a task of
        // 1, and the control keeps playing.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({1}));
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        rig.setting(Course1, u"combotext0"_qs, u"1"_qs);
        rig.setting(Course1, u"combotext1"_qs, u"1"_qs);
        LearnerSession &s = rig.start();
        rig.firstPlay().fire();
        // The 100-step bound keeps the loop finite if the plan never ends; the QVERIFY below then
        // fails.
        for (int step = 0; step < 100 && !s.plan().isPlanOver(); ++step) {
            rig.finishPlayAndPause();
            rig.firstPlay().fire();
        }
        QVERIFY(s.plan().isPlanOver());
        for (int play = 0; play < 3; ++play)
            rig.finishPlayAndPause();
        QVERIFY(s.caption().startsWith(u"Lirra之音 V3.1　　　第 34 天任务：1　已学："_qs));
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
    }

    void dictationStepsCountForThePlanInsteadOfThePlays()
    {
        // In dictation, the play heard right after entering the view does not count for the plan.
        // After 下句, the new sentence counts once when it is heard, and its repeats add nothing.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        LearnerSession &s = rig.start();
        s.press(u"听写"_qs);
        QCOMPARE(s.plan().slotProgress()[0], 0);
        rig.finishPlayAndPause();
        QCOMPARE(s.plan().slotProgress()[0], 0);
        QCOMPARE(s.selectedSentenceRow(), 0);
        s.press(u"下句"_qs);
        QCOMPARE(s.plan().slotProgress()[0], 0); // counted once heard
        // Letters are masked with #, while digits, spaces and the full stop stay: "Lesson 1
        // sentence 2." becomes "###### 1 ######## 2.".
        QCOMPARE(s.answerText(), u"###### 1 ######## 2."_qs);
        QVERIFY(!s.lines().englishVisible);
        rig.finishPlayAndPause();
        QCOMPARE(s.plan().slotProgress()[0], 1);
        rig.finishPlayAndPause(); // its repeats do not count for the plan
        QCOMPARE(s.plan().slotProgress()[0], 1);
    }

    // "答案" shows the English line until the learner moves on or presses it again.
    // 播放 is down while the control plays and up when it stops, whoever stopped it.
    void playIsDownWhileTheSoundPlays()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        // stateChanged must be emitted when the toolbar state changes.
        QSignalSpy states(&s, &LearnerSession::stateChanged);
        QVERIFY(!s.toolbar().playPressed);
        rig.firstPlay().fire();
        rig.control.tick(500);
        QVERIFY(s.toolbar().playPressed);
        QVERIFY(!states.isEmpty());
        rig.control.tickToEnd();
        QVERIFY(!s.toolbar().playPressed);
        rig.pause().fire();
        rig.control.tick(2500);
        // After the pause fires, the next play shows 播放 down again once the control reports
        // progress.
        QVERIFY(s.toolbar().playPressed);
        s.press(u"播放"_qs); // stops
        rig.control.tick(rig.control.positionMs);
        QVERIFY(!s.toolbar().playPressed);
        s.press(u"播放"_qs); // plays again
        rig.control.tick(rig.control.positionMs + 100);
        QVERIFY(s.toolbar().playPressed);
    }

    void aShownAnswerStaysUntilAnotherSentence()
    {
        // An answer shown with showDictationAnswer survives a repeat of the same sentence. It is
        // hidden when F10 moves to another sentence and stays hidden through that sentence's play.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        s.press(u"听写"_qs);
        s.showDictationAnswer(true);
        QVERIFY(s.lines().englishVisible);
        rig.finishPlayAndPause();
        QVERIFY(s.lines().englishVisible);
        s.showDictationAnswer(false);
        QVERIFY(!s.lines().englishVisible);
        s.showDictationAnswer(true);
        s.hotKey(Qt::Key_F10);
        QVERIFY(!s.lines().englishVisible);
        rig.finishPlayAndPause();
        QVERIFY(!s.lines().englishVisible);
    }

    void dictationMasksANewSentenceButKeepsTheAnswerWhileItRepeats()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        LearnerSession &s = rig.start();
        // answerChanged must not fire while the same sentence repeats. Opening another lesson
        // masks its first sentence afresh and hides the English line.
        QSignalSpy answers(&s, &LearnerSession::answerChanged);
        s.press(u"听写"_qs);
        QCOMPARE(s.answerText(), u"###### 1 ######## 1."_qs);
        answers.clear();
        rig.finishPlayAndPause(); // the same sentence again
        QCOMPARE(answers.size(), 0);
        s.clickLesson(1);
        rig.firstPlay().fire();
        QCOMPARE(s.answerText(), u"###### 2 ######## 1."_qs);
        QVERIFY(!s.lines().englishVisible);
    }

    void thePlanCheckSendsBackToThePlanLesson()
    {
        // In golden-section mode the learner cannot pick a lesson. After lesson 2 is clicked, 浏览
        // shows one information message with this title, the selection returns to the plan's
        // lesson, and no play is counted.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        LearnerSession &s = rig.start();
        s.clickLesson(1);
        QCOMPARE(s.selectedLessonRow(), 1);
        s.press(u"浏览"_qs);
        QCOMPARE(rig.sink.messages.size(), 1);
        QCOMPARE(rig.sink.messages[0].text,
                 u"黄金分割记忆法不能自选组别！如果要自选组别，\n可以在选项中将学习模式设置为“随心所欲学习法”"_qs);
        QCOMPARE(rig.sink.messages[0].title, u"Lirra之音"_qs);
        QCOMPARE(rig.sink.messages[0].icon, MessageIcon::Information);
        QCOMPARE(s.selectedLessonRow(), 0);
        QCOMPARE(s.plan().slotProgress()[0], 0);
    }

    void f8_data()
    {
        // In every situation F8 is handled, leaves no pause pending and counts only a play already
        // heard. In "pausing" the first play was heard before F8, so one play is counted and the
        // loop plays again without its pause.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<SentenceLoop::State>("after");
        QTest::addColumn<int>("learned"); // plays heard to their end
        QTest::newRow("playing: stops") << "playing" << SentenceLoop::State::Idle << 0;
        QTest::newRow("pausing: plays once, the pause is dropped") << "pausing" << SentenceLoop::State::Playing << 1;
        QTest::newRow("speaking first: silences, no play") << "speaking" << SentenceLoop::State::Idle << 0;
    }
    void f8()
    {
        QFETCH(QString, situation);
        QFETCH(SentenceLoop::State, after);
        QFETCH(int, learned);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        // Three plays per sentence, so the loop does not finish after one play and a pause
        // follows.
        rig.setting(Course1, u"combotext2"_qs, u"3"_qs);
        if (situation == u"speaking"_qs) {
            // The two speech boxes of speechBoxesWriteTheirSettings, so the voice is busy when F8
            // comes and must be silenced by it.
            rig.setting(Course1, u"Check22"_qs, u"1"_qs);
            rig.setting(Course1, u"Check23"_qs, u"1"_qs);
        }
        LearnerSession &s = rig.start();
        s.press(u"浏览"_qs);
        if (situation == u"pausing"_qs)
            rig.control.tickToEnd();
        rig.control.calls.clear();
        QVERIFY(s.hotKey(Qt::Key_F8));
        QCOMPARE(s.loop().state(), after);
        QVERIFY(!s.loop().isPauseTimerActive());
        QVERIFY(!rig.pause().fire());
        QCOMPARE(rig.session->sentenceRows()[0].learned, learned);
        if (situation == u"speaking"_qs)
            QVERIFY(!rig.voice.tts_is_speaking());
    }

    void viewsThatStopCancelAPendingPause_data()
    {
        // Opening these views during a pending pause stops the control and drops the pause. 选项 and
        // 习题 also switch the loop to single play; 句库 does not.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("singlePlay");
        QTest::newRow("句库") << "句库" << false;
        QTest::newRow("选项") << "选项" << true;
        QTest::newRow("习题") << "习题" << true;
    }
    void viewsThatStopCancelAPendingPause()
    {
        QFETCH(QString, key);
        QFETCH(bool, singlePlay);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        s.press(u"浏览"_qs);
        rig.control.tickToEnd();
        QVERIFY(s.loop().isPauseTimerActive());
        s.press(key);
        QVERIFY(!rig.pause().fire());
        QCOMPARE(s.loop().state(), SentenceLoop::State::Idle);
        QCOMPARE(s.loop().singlePlay(), singlePlay);
        QCOMPARE(rig.control.mode, MultimediaControl::ModeStopped);
    }

    void views_data()
    {
        // One row per toolbar key, recording the panel, the view, which lines show, whether they
        // are centred, where the answer area goes, and whether play and the sentence steps are
        // enabled. 选项 opens the options panel but keeps the Lists view it had.
        QTest::addColumn<QString>("key");
        QTest::addColumn<LearnerPanel>("panel");
        QTest::addColumn<LearnerView>("view");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<AnswerPlacement>("answer");
        QTest::addColumn<bool>("playEnabled");
        QTest::newRow("句库") << "句库" << LearnerPanel::Lists << LearnerView::Lists << true << true << true
                            << AnswerPlacement::Hidden << true;
        QTest::newRow("浏览") << "浏览" << LearnerPanel::Text << LearnerView::Browse << true << true << true
                            << AnswerPlacement::Hidden << true;
        QTest::newRow("小窗口") << "小窗口" << LearnerPanel::Text << LearnerView::Browse << true << true << true
                              << AnswerPlacement::Hidden << true;
        QTest::newRow("听写") << "听写" << LearnerPanel::Text << LearnerView::Dictation << false << true << false
                            << AnswerPlacement::Dictation << true;
        QTest::newRow("全文") << "全文" << LearnerPanel::Text << LearnerView::FullText << false << false << true
                            << AnswerPlacement::Page << true;
        QTest::newRow("习题") << "习题" << LearnerPanel::Text << LearnerView::Exercise << false << false << true
                            << AnswerPlacement::Page << false;
        QTest::newRow("选项 keeps the view") << "选项" << LearnerPanel::Options << LearnerView::Lists << true << true
                                        << true << AnswerPlacement::Hidden << true;
    }
    void views()
    {
        QFETCH(QString, key);
        QFETCH(LearnerPanel, panel);
        QFETCH(LearnerView, view);
        QFETCH(bool, english);
        QFETCH(bool, chinese);
        QFETCH(bool, centred);
        QFETCH(AnswerPlacement, answer);
        QFETCH(bool, playEnabled);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        rig.firstPlay().fire();
        s.press(key);
        QCOMPARE(s.panel(), panel);
        QCOMPARE(s.view(), view);
        QCOMPARE(s.lines().englishVisible, english);
        QCOMPARE(s.lines().chineseVisible, chinese);
        QCOMPARE(s.textPanel().linesCentred, centred);
        QCOMPARE(s.textPanel().answer, answer);
        QCOMPARE(s.toolbar().playEnabled, playEnabled);
        QCOMPARE(s.toolbar().sentenceStepsEnabled, playEnabled);
        // The read-aloud button shows in the exercise view only.
        QCOMPARE(s.textPanel().readAloudVisible, view == LearnerView::Exercise);
    }

    void miniViewWritesTheBarOnEveryPlayUntilTheWindowIsBack_data()
    {
        // The bar is 660 twips high with both lines and 360 with the English only, following check
        // box 1.
        QTest::addColumn<bool>("chineseShown");
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("both lines") << true << 660;
        QTest::newRow("English only") << false << 360;
    }
    void miniViewWritesTheBarOnEveryPlayUntilTheWindowIsBack()
    {
        QFETCH(bool, chineseShown);
        QFETCH(int, heightTwips);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        s.setCheck(1, chineseShown);
        QVERIFY(!s.miniShown());
        QList<QString> order;
        // The two connections record the order in which the signals arrive.
        connect(&s, &LearnerSession::miniLinesChanged, this, [&] { order << u"lines"_qs; });
        connect(&s, &LearnerSession::miniRequested, this, [&] { order << u"open"_qs; });
        s.press(u"小窗口"_qs);
        // The bar's lines are written before it is asked to open.
        QCOMPARE(order, (QList<QString>{u"lines"_qs, u"open"_qs}));
        QVERIFY(s.miniShown());
        QVERIFY(!s.loop().singlePlay());
        QCOMPARE(s.miniLines(), (MiniLines{u"Lesson 1 sentence 1."_qs, u"第1课第1句。"_qs, heightTwips}));
        rig.finishPlayAndPause();
        QCOMPARE(s.miniLines().upper, u"Lesson 1 sentence 2."_qs);
        s.setMiniShown(false);
        // With the window back, plays no longer rewrite the bar. The upper line stays on sentence
        // 2, and the order holds only lines, open and the one lines update from the play before.
        rig.finishPlayAndPause();
        QCOMPARE(s.miniLines().upper, u"Lesson 1 sentence 2."_qs);
        QCOMPARE(order.size(), 3);
    }

    void fullTextSelectsThePlayedSentence()
    {
        // Full text shows the whole lesson read-only, starting with a line of three spaces. After
        // a play moves on, fullTextSelection carries the start index and the length of the played
        // English line, 20 for "Lesson 1 sentence 2.".
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        QSignalSpy selections(&s, &LearnerSession::fullTextSelection);
        s.press(u"全文"_qs);
        QVERIFY(s.textPanel().answerReadOnly);
        QVERIFY(s.answerText().startsWith(u"   \r\nLesson 1 sentence 1.\r\n第1课第1句。"_qs));
        rig.finishPlayAndPause();
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections[0][0].toInt(), int(s.answerText().indexOf(u"Lesson 1 sentence 2."_qs)));
        QCOMPARE(selections[0][1].toInt(), 20);
    }

    void sentenceKeysWrapAround_data()
    {
        // Sentence steps wrap: stepping back from row 0 of three goes to row 2, and stepping
        // forward from row 2 goes to row 0. The key column is 0 for rows that press a button, and
        // every step plays the new sentence.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("F9 on the first") << int(Qt::Key_F9) << "" << 0 << 2;
        QTest::newRow("F10 on the last") << int(Qt::Key_F10) << "" << 2 << 0;
        QTest::newRow("上句 on the first") << 0 << "上句" << 0 << 2;
        QTest::newRow("下句 in the middle") << 0 << "下句" << 1 << 2;
    }
    void sentenceKeysWrapAround()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(int, to);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        s.press(u"浏览"_qs);
        s.loop().selectRow(from);
        if (key)
            s.hotKey(key);
        else
            s.press(button);
        QCOMPARE(s.selectedSentenceRow(), to);
        QCOMPARE(s.sentenceText(), QStringLiteral("Lesson 1 sentence %1.第1课第%1句。").arg(to + 1));
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
        QCOMPARE(s.lines().english, QStringLiteral("Lesson 1 sentence %1.").arg(to + 1));
    }

    void lessonStepsAtTheEndsChangeNothing_data()
    {
        // At the first or last lesson, 前课 and 后课 change nothing and open no sound. In the exercise
        // view, play and the sentence steps stay disabled and the read-aloud button stays shown.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("lesson");
        QTest::addColumn<bool>("exercise");
        QTest::newRow("前课 on the first") << "前课" << 0 << false;
        QTest::newRow("后课 on the last") << "后课" << 1 << false;
        QTest::newRow("前课 on the first, exercise view") << "前课" << 0 << true;
        QTest::newRow("后课 on the last, exercise view") << "后课" << 1 << true;
    }
    void lessonStepsAtTheEndsChangeNothing()
    {
        QFETCH(QString, key);
        QFETCH(int, lesson);
        QFETCH(bool, exercise);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        LearnerSession &s = rig.start();
        s.clickLesson(lesson);
        if (exercise)
            s.press(u"习题"_qs);
        rig.control.calls.clear();
        s.press(key);
        QCOMPARE(s.selectedLessonRow(), lesson);
        QVERIFY(!rig.control.calls.contains(u"command Open"_qs));
        QCOMPARE(s.toolbar().playEnabled, !exercise);
        QCOMPARE(s.toolbar().sentenceStepsEnabled, !exercise);
        QCOMPARE(s.textPanel().readAloudVisible, exercise);
    }

    void lessonStepsOpenTheNextLessonAndPlayOnce()
    {
        // 后课 plays by itself, so no first play is queued. The heard play counts for lesson 2, and
        // listview1no becomes "2".
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 3}));
        LearnerSession &s = rig.start();
        rig.firstPlay().fire();
        s.press(u"后课"_qs);
        QCOMPARE(s.selectedLessonRow(), 1);
        QVERIFY(!rig.firstPlay().isActive()); // the button plays by itself: one play per lesson
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
        rig.control.tickToEnd();
        QCOMPARE(rig.headerLearned(1), 1);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"listview1no"_qs), u"2"_qs);
    }

    void exerciseEditsReachTheLessonHeaderOnlyWhenEdited()
    {
        // Only a text the source returns is written into a lesson header's body, and it goes to
        // the lesson that was open while it was edited.
        SessionRig rig;
        QList<CourseRecord> records = courseOf({2, 2});
        records[0].setBodyText(u"{\\rtf1 exercise one}"_qs);
        rig.writeCourse(Course1, records);
        const QByteArray original = fileBytes(rig.env.paths.courseFilePath(Course1));
        LearnerSession &s = rig.start();
        std::optional<QString> edited;
        // The session reads the editor through this callback; nullopt stands for no edit.
        s.setExerciseSource([&] { return edited; });
        s.press(u"习题"_qs);
        QCOMPARE(s.exerciseRtf(), u"{\\rtf1 exercise one}"_qs);
        QCOMPARE(s.textPanel().content, AnswerContent::Exercise);
        s.press(u"浏览"_qs);
        s.press(u"习题"_qs);
        edited = u"{\\rtf1 edited}"_qs;
        s.press(u"后课"_qs); // the edit goes to lesson 1, lesson 2's exercise is shown
        QCOMPARE(s.course().records()[0].bodyText(), u"{\\rtf1 edited}"_qs);
        QCOMPARE(s.selectedLessonRow(), 1);
        QCOMPARE(s.view(), LearnerView::Exercise);
        QVERIFY(!s.toolbar().playEnabled);
        // With the source back to nullopt, unload saves only the edit already taken.
        edited.reset();
        s.unload();
        const QByteArray saved = fileBytes(rig.env.paths.courseFilePath(Course1));
        QVERIFY(saved != original);
        const QString edit = u"{\\rtf1 edited}"_qs;
        // The saved file holds the edit as raw UTF-16 code units, two bytes each in the machine's
        // byte order, which is how the search bytes are built.
        QVERIFY(saved.contains(QByteArray(reinterpret_cast<const char *>(edit.utf16()), edit.size() * 2)));
    }

    void startDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("completeSlots");
        // Three lessons: days 1 to 4 hold the slots (1,1), (2,1), (2,2), (3,1), (3,2), (3,3), (4,2), (4,3).
        QTest::newRow("day 5") << "5" << "已成功修改起始日期！" << 8;
        QTest::newRow("day 1") << "1" << "已成功修改起始日期！" << 0;
        QTest::newRow("day 0 clears") << "0" << "已成功修改起始日期！" << 0;
        QTest::newRow("last day 36") << "36" << "已成功修改起始日期！" << 23;
        QTest::newRow("beyond the plan") << "37" << "所设的日期超出计划范围，不能修改！" << -1;
        QTest::newRow("empty") << "" << "所设的日期超出计划范围，不能修改！" << -1;
        QTest::newRow("not a whole number") << "3a" << "所设的日期超出计划范围，不能修改！" << -1;
        QTest::newRow("negative") << "-2" << "所设的日期超出计划范围，不能修改！" << -1;
        QTest::newRow("huge") << "99999999999999999999" << "所设的日期超出计划范围，不能修改！" << -1;
    }
    void startDay()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, completeSlots);
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2, 2}));
        LearnerSession &s = rig.start();
        // Day 3 is set first, so a refused change can be seen keeping that progress and daytext1
        // "3".
        s.changeStartDay(u"3"_qs); // some progress to keep or replace
        const QList<qint32> before = s.plan().slotProgress();
        rig.sink.messages.clear();
        s.changeStartDay(text);
        QCOMPARE(rig.messageTexts(), QStringList{message});
        QCOMPARE(rig.sink.messages[0].title, u"修改日期"_qs);
        if (completeSlots < 0) {
            QCOMPARE(s.plan().slotProgress(), before);
            QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"daytext1"_qs), u"3"_qs);
            return;
        }
        int complete = 0;
        for (qint32 p : s.plan().slotProgress())
            complete += p > 0;
        QCOMPARE(complete, completeSlots);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"daytext1"_qs), text);
    }

    void clearButtons()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        LearnerSession &s = rig.start();
        rig.firstPlay().fire();
        rig.control.tickToEnd(); // the first play is heard and counted
        s.changeStartDay(u"4"_qs);
        rig.sink.messages.clear();
        const QString planPath = rig.env.paths.planFilePath(Course1);
        // The plan file is removed so that only a clear can create it again.
        QFile::remove(planPath);
        // Asked first, No by default: nothing is cleared.
        s.clearPlanProgress();
        QCOMPARE(rig.messageTexts(), QStringList{u"确实要清除记忆记录吗？"_qs});
        QCOMPARE(rig.sink.messages[0].icon, MessageIcon::Question);
        QVERIFY(!QFile::exists(planPath));
        rig.sink.messages.clear();
        // One scripted Yes, for the next question only.
        rig.sink.answers = {true};
        s.clearPlanProgress(); // free study: the plan file is written all the same
        QCOMPARE(rig.messageTexts(), (QStringList{u"确实要清除记忆记录吗？"_qs, u"已成功清除记忆记录数据！"_qs}));
        QCOMPARE(rig.sink.messages[1].title, u"清除记忆记录"_qs);
        // The plan file written by the clear is 72 bytes, four bytes then sixteen four-byte
        // values, and no byte after the first four is 1.
        QCOMPARE(fileBytes(planPath).size(), 4 + 16 * 4);
        QVERIFY(!fileBytes(planPath).mid(4).contains(char(1)));

        QVERIFY(rig.headerLearned(0) > 0);
        rig.sink.messages.clear();
        s.clearLearnedCounts();
        // With the default No, the learned counts stay as they were.
        QCOMPARE(rig.messageTexts(), QStringList{u"确实要清除已学数量吗？"_qs});
        QVERIFY(rig.headerLearned(0) > 0);
        rig.sink.messages.clear();
        rig.sink.answers = {true};
        s.clearLearnedCounts();
        QCOMPARE(rig.messageTexts(), (QStringList{u"确实要清除已学数量吗？"_qs, u"已成功清除已学数量！"_qs}));
        QCOMPARE(rig.sink.messages[1].title, u"清除已学数量"_qs);
        Course reread;
        // Reading the course file back proves that the cleared counts were saved, not only changed
        // in memory.
        reread.loadCourse(rig.env.paths.courseFilePath(Course1));
        for (const CourseRecord &r : reread.records())
            QCOMPARE(r.learnedCount, 0);
        QVERIFY(rig.firstPlay().isActive()); // chooseTask opened the lesson again
    }

    void speechBoxesWriteTheirSettings()
    {
        // Checking box 2 checks box 3 too and writes both keys. Unchecking 3 alone writes 0, and
        // unchecking 2 turns chineseFirstEnabled off.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2}));
        LearnerSession &s = rig.start();
        QVERIFY(!s.options().chineseFirstEnabled);
        s.setCheck(2, true);
        QVERIFY(s.options().chineseFirstEnabled);
        QVERIFY(s.options().checks[3]);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"Check22"_qs), u"1"_qs);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"Check23"_qs), u"1"_qs);
        s.setCheck(3, false);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"Check23"_qs), u"0"_qs);
        s.setCheck(2, false);
        QVERIFY(!s.options().chineseFirstEnabled);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"Check23"_qs), u"0"_qs);
        s.chooseOrder(true);
        // The order choice is stored as the pair option30/option31, here "0" and "1".
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"option30"_qs), u"0"_qs);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"option31"_qs), u"1"_qs);
        s.choosePlaysPerSentence(u"15"_qs);
        QCOMPARE(s.loop().options().playsPerSentence, 15);
        s.choosePause(u"90"_qs);
        // 90 seconds become 90 × 1000 + 10 = 90010 ms in the loop.
        QCOMPARE(s.loop().pauseIntervalMs(), 90010);
    }

    void chooseCourseOpensAnotherInPlaceAfterSavingTheOneInUse()
    {
        // Course A is studied for one play, then course B is chosen by its position in the list.
        SessionRig rig;
        rig.writeCourse(u"A课本"_qs, courseOf({2}));
        rig.writeCourse(u"B课本"_qs, courseOf({3, 2}));
        rig.setting(u"A课本"_qs, u"option11"_qs, u"0"_qs);
        rig.setting(u"B课本"_qs, u"combotext2"_qs, u"3"_qs);
        LearnerSession &s = rig.start();
        QSignalSpy lessons(&s, &LearnerSession::lessonListChanged);
        s.press(u"浏览"_qs);
        rig.control.tickToEnd();
        rig.control.calls.clear();
        // The course in use: nothing happens.
        s.chooseCourse(0);
        QVERIFY(rig.control.calls.isEmpty());
        QCOMPARE(lessons.size(), 0);
        s.chooseCourse(1);
        QVERIFY(rig.sink.messages.isEmpty());
        // The choice is stored both by position and by file name.
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"bookboot"_qs, u"file1"_qs), u"1"_qs);
        QCOMPARE(rig.settings.get(u"tavo"_qs, u"bookboot"_qs, u"file1name"_qs), u"B课本.yin"_qs);
        Course a;
        a.loadCourse(rig.env.paths.courseFilePath(u"A课本"_qs));
        // A's learned count and plan progress of 1 were saved before B opened.
        QCOMPARE(a.records()[0].learnedCount, 1);
        PlanFileContent plan;
        QVERIFY(decodePlanFile(fileBytes(rig.env.paths.planFilePath(u"A课本"_qs)), &plan, nullptr));
        QCOMPARE(plan.progress.value(0), 1);
        // B is open with its own settings, lists and plan; its first play is queued.
        QCOMPARE(s.courseName(), u"B课本"_qs);
        QCOMPARE(s.coursePosition(), 1);
        QVERIFY(!s.options().goldenSection);
        QCOMPARE(s.options().playsPerSentence, u"3"_qs);
        QCOMPARE(s.lessonRows().size(), 2);
        QCOMPARE(s.sentenceRows().size(), 3);
        QCOMPARE(s.plan().lessonCount(), 2);
        QVERIFY(lessons.size() >= 1);
        QCOMPARE(rig.control.fileName, rig.env.paths.dataFolder() + u"/B课本/第1课.mp3"_qs);
        QVERIFY(rig.firstPlay().fire());
        rig.control.tickToEnd();
        s.unload();
        Course b;
        b.loadCourse(rig.env.paths.courseFilePath(u"B课本"_qs));
        QCOMPARE(b.records()[0].learnedCount, 1);
        a.loadCourse(rig.env.paths.courseFilePath(u"A课本"_qs));
        // After B's unload both files hold their own count of 1, so saving B did not change A.
        QCOMPARE(a.records()[0].learnedCount, 1);
    }

    // A course file added to the folder sorts before the one in use: the choice stays by name;
    // without a stored name (older settings) the stored position counts.
    void theCourseInUseIsRememberedByItsFileName_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("by name") << u"B课本.yin"_qs << u"B课本"_qs;
        QTest::newRow("no name: by position") << QString() << u"A课本"_qs;
        QTest::newRow("a name that is gone: by position") << u"C课本.yin"_qs << u"A课本"_qs;
    }
    void theCourseInUseIsRememberedByItsFileName()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, expected);
        SessionRig rig;
        rig.writeCourse(u"A课本"_qs, courseOf({1}));
        rig.writeCourse(u"B课本"_qs, courseOf({1}));
        // Position 0 names A in the sorted list. The stored name wins only when a file of that
        // name exists.
        rig.setting(u"bookboot"_qs, u"file1"_qs, u"0"_qs); // B was first in the list once
        if (!storedName.isEmpty())
            rig.setting(u"bookboot"_qs, u"file1name"_qs, storedName);
        LearnerSession &s = rig.start();
        QCOMPARE(s.courseName(), expected);
    }

    void switchingToTheGoldenSectionOpensTodaysTask()
    {
        // Switching to golden section while lesson 2 is open moves the selection back to the
        // plan's lesson, row 0. 浏览 then plays without the refusal message.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2, 2}));
        rig.setting(Course1, u"listview1no"_qs, u"2"_qs);
        LearnerSession &s = rig.start();
        QCOMPARE(s.selectedLessonRow(), 1);
        s.press(u"选项"_qs);
        s.chooseStudyMode(true);
        QCOMPARE(s.selectedLessonRow(), 0);
        QCOMPARE(s.plan().planLesson(), 1);
        s.press(u"浏览"_qs);
        QVERIFY(rig.sink.messages.isEmpty());
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
    }

    // The plan moves to another lesson while the exercise view is open: the edit stays with its
    // own lesson, and the new lesson's exercise is shown.
    void exerciseEditsStayWithTheirLessonWhenThePlanChangesIt()
    {
        SessionRig rig;
        QList<CourseRecord> records = courseOf({1, 1});
        records[0].setBodyText(u"{\\rtf1 one}"_qs);
        records[2].setBodyText(u"{\\rtf1 two}"_qs);
        rig.writeCourse(Course1, records);
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        rig.setting(Course1, u"combotext0"_qs, u"1"_qs);
        rig.setting(Course1, u"combotext1"_qs, u"1"_qs);
        // Day 1 is done: today is the review of lesson 1, one play; lesson 2 comes next.
        QList<qint32> progress(16, 0);
        progress[0] = 1;
        // The media folder holds the plan file, so it is created before the plan is written and
        // the session reads day 1 as done.
        QVERIFY(QDir().mkpath(rig.env.paths.courseMediaFolder(Course1)));
        QVERIFY(writeFileBytes(rig.env.paths.planFilePath(Course1), encodePlanFile(progress)));
        LearnerSession &s = rig.start();
        QCOMPARE(s.selectedLessonRow(), 0);
        // The editor as the window keeps it: what it shows, and whether the learner changed it.
        QString editor;
        bool changed = false;
        // The slot stands in for the editor: each answerChanged loads the session's exercise text
        // and marks it as unchanged.
        connect(&s, &LearnerSession::answerChanged, &s, [&] {
            editor = s.exerciseRtf();
            changed = false;
        });
        s.setExerciseSource([&]() -> std::optional<QString> {
            return changed ? std::optional<QString>(editor) : std::nullopt;
        });
        s.press(u"浏览"_qs);
        rig.control.tickToEnd(); // the task's one play is heard
        s.press(u"习题"_qs);
        QCOMPARE(editor, u"{\\rtf1 one}"_qs);
        editor = u"{\\rtf1 one, edited}"_qs;
        changed = true;
        s.hotKey(Qt::Key_F10); // the next attempt finds the task over: lesson 2 opens
        QCOMPARE(s.selectedLessonRow(), 1);
        QCOMPARE(s.view(), LearnerView::Exercise);
        QCOMPARE(editor, u"{\\rtf1 two}"_qs);
        s.press(u"选项"_qs);
        // After 选项, lesson 1's header holds the edit and lesson 2's header keeps its own text.
        QCOMPARE(s.course().records()[0].bodyText(), u"{\\rtf1 one, edited}"_qs);
        QCOMPARE(s.course().records()[2].bodyText(), u"{\\rtf1 two}"_qs);
    }

    // The current row of the sentence list, however it was reached, is the one edited.
    void theSelectedSentenceIsTheOneEdited()
    {
        // selectSentence changes the current row without playing. editSentence(0) then deletes
        // that third row, moving it to the deleted list.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        LearnerSession &s = rig.start();
        s.press(u"句库"_qs);
        s.selectSentence(2);
        QCOMPARE(s.selectedSentenceRow(), 2);
        QCOMPARE(s.sentenceText(), u"Lesson 1 sentence 3.第1课第3句。"_qs);
        QVERIFY(!rig.control.calls.contains(u"command play"_qs));
        s.editSentence(0); // ↓删除
        QCOMPARE(s.deletedRows().size(), 1);
        QCOMPARE(s.deletedRows()[0].english, u"Lesson 1 sentence 3."_qs);
        QCOMPARE(s.sentenceRows().size(), 2);
    }

    void aSaveThatFailsIsTold()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2}));
        rig.setting(Course1, u"option11"_qs, u"0"_qs);
        LearnerSession &s = rig.start();
        // The course and plan folders become files: nothing can be written there.
        QVERIFY(QDir(rig.env.paths.courseFolder()).removeRecursively());
        QVERIFY(writeFileBytes(rig.env.paths.courseFolder(), "x"));
        QVERIFY(QDir(rig.env.paths.courseMediaFolder(Course1)).removeRecursively());
        QVERIFY(writeFileBytes(rig.env.paths.courseMediaFolder(Course1), "x"));
        s.unload();
        QCOMPARE(rig.sink.messages.size(), 2);
        QVERIFY(rig.sink.messages[0].text.startsWith(u"学习计划文件保存失败"_qs));
        QVERIFY(rig.sink.messages[1].text.startsWith(u"课程文件保存失败"_qs));
        QCOMPARE(rig.sink.messages[1].icon, MessageIcon::Warning);
    }

    void openingALessonDecodesItsSoundForTheWaveform()
    {
        // Opening lesson 1 closes the decoder, opens the lesson sound with the scratch WAV path as
        // output, starts it and sets mode 1. A scratch file left from before is gone by then, and
        // finishing the decode must not start a play.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3, 2}));
        writeFileBytes(rig.env.paths.learnerScratchWav(), "the copy of another lesson");
        rig.start();
        const QString sound = rig.env.paths.dataFolder() + u"/课本/第1课.mp3"_qs;
        QCOMPARE(rig.decoder.calls, (QStringList{u"close"_qs, "open " + sound + " " + rig.env.paths.learnerScratchWav(),
                                                 u"start"_qs, u"set_mode 1"_qs}));
        QVERIFY(!QFile::exists(rig.env.paths.learnerScratchWav()));
        rig.control.takeCalls();
        rig.decoder.finish(QByteArray(44, '\0'));
        QVERIFY(!rig.control.calls.contains(u"command play"_qs));
    }

    void waveOptionsAreRestoredSavedAndRestartTheSentence()
    {
        // Check3 and Check1 hold the playback and recording wave options. Changing them writes the
        // keys, starts drawing the lesson wave, emits waveOptionsChanged once and plays the
        // sentence again.
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({3}));
        rig.setting(Course1, u"Check3"_qs, u"0"_qs);
        rig.setting(Course1, u"Check1"_qs, u"1"_qs);
        LearnerSession &s = rig.start();
        QVERIFY(!s.options().playbackWave);
        QVERIFY(s.options().recordingWave);
        QVERIFY(!s.lessonWave().drawing());
        QSignalSpy changed(&s, &LearnerSession::waveOptionsChanged);
        rig.control.takeCalls();
        s.setWaveOption(true, true);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"Check3"_qs), u"1"_qs);
        QVERIFY(s.lessonWave().drawing());
        QCOMPARE(changed.size(), 1);
        QVERIFY(rig.control.takeCalls().contains(u"command play"_qs));
        s.setWaveOption(false, false);
        QCOMPARE(rig.settings.get(u"tavo"_qs, Course1, u"Check1"_qs), u"0"_qs);
        QVERIFY(!s.options().recordingWave);
        // "选择录音源" opens the mixer on its input devices.
        s.openRecordingSource();
        // The launcher records a single start command with its arguments.
        QCOMPARE(rig.launcher.calls, QStringList{u"start pavucontrol --tab=4"_qs});
    }

    void splitAndMergeKeepEveryLessonFindingItsSentences()
    {
        SessionRig rig;
        // Splitting (button 3) the sentence from 100 to 135 tenths puts a new start at 117, half
        // the span with the half tenth dropped. The new second half, row 2, is selected with the
        // placeholder text, and each edit rewrites the file at once.
        rig.writeCourse(Course1, timedCourse({{0, 100, 135}, {0, 50}}));
        LearnerSession &s = rig.start();
        const QString path = rig.env.paths.courseFilePath(Course1);
        s.clickSentence(1);
        s.editSentence(3);
        QCOMPARE(s.sentenceRows().size(), 4);
        QCOMPARE(s.selectedSentenceRow(), 2);
        QCOMPARE(s.sentenceText(), u"Englist text!中文译文！"_qs);
        QCOMPARE(s.course().records()[3].labelText(), u"117"_qs);
        QCOMPARE(s.lessonRows()[0].sentences, 4);
        QCOMPARE(s.lessonRows()[1].index, 6);
        QCOMPARE(fileBytes(path), encodeCourse(s.course().records()));

        // Merging (button 4) rows 1 and 2 joins the English parts, then the Chinese ones. It
        // resets the learned count, and the next record keeps its start of 135.
        s.clickSentence(1);
        s.editSentence(4);
        QCOMPARE(s.sentenceRows().size(), 3);
        QCOMPARE(s.selectedSentenceRow(), 1);
        QCOMPARE(s.sentenceText(), u"Lesson 1 sentence 2.Englist text!第1课第2句中文译文！"_qs);
        QCOMPARE(s.course().records()[2].learnedCount, 0);
        QCOMPARE(s.course().records()[3].labelText(), u"135"_qs);
        QCOMPARE(s.lessonRows()[0].sentences, 3);
        QCOMPARE(s.lessonRows()[1].index, 5);
        QCOMPARE(fileBytes(path), encodeCourse(s.course().records()));

        s.clickLesson(1);
        QCOMPARE(s.sentenceRows().size(), 2);
        QCOMPARE(s.sentenceRows()[0].index, 6);
        QVERIFY(rig.sink.messages.isEmpty());
    }

    void deletingTheOnlySentenceAndRestoringIt()
    {
        // Deleting the only sentence empties the list, selects the deleted row, leaves the lesson
        // with 0 sentences and clears the text.
        SessionRig rig;
        rig.writeCourse(Course1, timedCourse({{0}, {0}}));
        LearnerSession &s = rig.start();
        const QString path = rig.env.paths.courseFilePath(Course1);
        s.editSentence(0);
        QVERIFY(s.sentenceRows().isEmpty());
        QCOMPARE(s.deletedRows().size(), 1);
        QCOMPARE(s.selectedDeletedRow(), 0);
        QCOMPARE(s.lessonRows()[0].sentences, 0);
        QCOMPARE(s.sentenceText(), QString());
        QCOMPARE(s.course().records()[1].state, CourseRecord::StateDeleted);
        const QByteArray deleted = fileBytes(path);
        QCOMPARE(deleted, encodeCourse(s.course().records()));

        // With the sentence list empty, nothing but a restore does anything.
        for (int button : {0, 2, 3, 4})
            s.editSentence(button);
        for (int button = 0; button < 4; ++button)
            s.moveBoundary(button);
        QCOMPARE(fileBytes(path), deleted);
        QCOMPARE(encodeCourse(s.course().records()), deleted);

        // Restore (button 1) brings the sentence back. A second restore, with nothing left to
        // restore, writes nothing.
        s.editSentence(1);
        QCOMPARE(s.sentenceRows().size(), 1);
        QCOMPARE(s.selectedDeletedRow(), -1);
        QCOMPARE(s.lessonRows()[0].sentences, 1);
        QCOMPARE(s.sentenceText(), u"Lesson 1 sentence 1.第1课第1句。"_qs);
        const QByteArray restored = fileBytes(path);
        s.editSentence(1);
        QCOMPARE(fileBytes(path), restored);
        QVERIFY(rig.sink.messages.isEmpty());
    }

    void arrowsWaitForTheNextSaveAndRestartTheSentence()
    {
        SessionRig rig;
        // Each arrow press moves a boundary by 2 tenths: moveBoundary(1) moves the start from 100
        // to 102 and moveBoundary(3) moves the end from 200 to 202. The file is not written yet,
        // single play turns off, and playback restarts at the new start, 10200 ms.
        rig.writeCourse(Course1, timedCourse({{0, 100, 200}}));
        LearnerSession &s = rig.start();
        const QString path = rig.env.paths.courseFilePath(Course1);
        const QByteArray original = fileBytes(path);
        s.clickSentence(1);
        QVERIFY(s.loop().singlePlay());
        rig.control.takeCalls();
        s.moveBoundary(1);
        s.moveBoundary(3);
        QCOMPARE(s.course().records()[2].labelText(), u"102"_qs);
        QCOMPARE(s.course().records()[3].labelText(), u"202"_qs);
        QCOMPARE(s.startShiftTenths(), 2);
        QCOMPARE(s.endShiftTenths(), 2);
        QCOMPARE(fileBytes(path), original);
        QVERIFY(!s.loop().singlePlay());
        QCOMPARE(rig.control.mode, MultimediaControl::ModePlaying);
        QCOMPARE(rig.control.positionMs, 10200);

        // The keys keep the shift labels, the toolbar's sentence steps and a row click reset them.
        s.hotKey(Qt::Key_F10);
        QCOMPARE(s.startShiftTenths(), 2);
        s.press(u"上句"_qs);
        QCOMPARE(s.startShiftTenths(), 0);
        QCOMPARE(s.endShiftTenths(), 0);
        s.moveBoundary(0);
        QCOMPARE(s.startShiftTenths(), -2);
        // Back on row 1, moveBoundary(0) moves its start from 102 to 100, a shift of −2.
        QCOMPARE(s.course().records()[2].labelText(), u"100"_qs);
        s.clickSentence(1);
        QCOMPARE(s.startShiftTenths(), 0);

        // Saving a text writes the moved times with it; the lists are not rebuilt.
        s.setSentenceText(u"Short.短"_qs);
        // Button 2 saves the edited text and writes the moved end of 202 along with it.
        s.editSentence(2);
        QCOMPARE(s.sentenceRows()[1].english, u"Short."_qs);
        QCOMPARE(s.sentenceRows()[1].chinese, u"短"_qs);
        QCOMPARE(s.sentenceRows().size(), 3);
        QCOMPARE(fileBytes(path), encodeCourse(s.course().records()));
        QCOMPARE(s.course().records()[2].bodyText(), u"Short.短"_qs);
        QCOMPARE(s.course().records()[3].labelText(), u"202"_qs);
    }

    void refusedEditsAreToldAndChangeNothing()
    {
        // A merge across a deleted sentence is refused with a message and nothing is written.
        // Merging the last row does nothing and tells nothing. Splitting the last sentence needs
        // the sound's length, so with lengthMs 0 it is refused.
        SessionRig rig;
        rig.writeCourse(Course1, timedCourse({{0, 100, 200}}));
        LearnerSession &s = rig.start();
        const QString path = rig.env.paths.courseFilePath(Course1);
        s.clickSentence(1);
        s.editSentence(0); // the sentence at 10.0 s now lies deleted between rows 1 and 2
        const QByteArray deleted = fileBytes(path);
        s.clickSentence(1);
        s.editSentence(4); // the last row: nothing happens
        QVERIFY(rig.sink.messages.isEmpty());
        s.clickSentence(0);
        s.editSentence(4);
        QCOMPARE(rig.messageTexts(), QStringList{u"这两句之间还有已删除或未列出的句子，不能合并！"_qs});
        QCOMPARE(fileBytes(path), deleted);
        QCOMPARE(encodeCourse(s.course().records()), deleted);
        QCOMPARE(s.deletedRows().size(), 1);

        // The last sentence ends with the sound, whose length is not known.
        rig.control.lengthMs = 0;
        s.clickSentence(1);
        s.editSentence(3);
        QCOMPARE(rig.messageTexts().last(), u"这一句的起止时间不明，不能拆分！"_qs);
        QCOMPARE(fileBytes(path), deleted);
        QCOMPARE(s.sentenceRows().size(), 2);
    }

    void everyEditAtTheEndsOfALessonAndOfTheCourseKeepsTheListsTrue_data()
    {
        QTest::addColumn<int>("lesson");
        QTest::addColumn<bool>("lastRow");
        QTest::addColumn<QString>("action"); // "e" + edit button or "m" + arrow button
        // Builds 2 lessons × 2 rows × 9 actions = 36 rows. After one delete and one further edit,
        // the lists must equal those rebuilt by fillLessonList and lessonSentences from the
        // records.
        for (int lesson : {0, 1}) {
            for (bool lastRow : {false, true}) {
                for (const char *action : {"e0", "e1", "e2", "e3", "e4", "m0", "m1", "m2", "m3"})
                    QTest::addRow("lesson %d %s row, %s", lesson + 1, lastRow ? "last" : "first", action)
                        << lesson << lastRow << QString::fromLatin1(action);
            }
        }
    }
    void everyEditAtTheEndsOfALessonAndOfTheCourseKeepsTheListsTrue()
    {
        QFETCH(int, lesson);
        QFETCH(bool, lastRow);
        QFETCH(QString, action);
        SessionRig rig;
        rig.writeCourse(Course1, timedCourse({{0, 100, 200}, {0, 100}}));
        LearnerSession &s = rig.start();
        const QString path = rig.env.paths.courseFilePath(Course1);
        s.clickLesson(lesson);
        s.clickSentence(lastRow ? int(s.sentenceRows().size()) - 1 : 0);
        s.editSentence(0); // a deleted sentence to restore
        s.clickSentence(lastRow ? int(s.sentenceRows().size()) - 1 : 0);
        const int button = action.mid(1).toInt();
        if (action.startsWith(u'e'))
            s.editSentence(button);
        else
            s.moveBoundary(button);
        QCOMPARE(s.lessonRows(), fillLessonList(s.course().records()));
        const LessonSentences lists = lessonSentences(s.course().records(), s.lessonRows()[lesson].index);
        QCOMPARE(s.sentenceRows(), lists.active);
        QCOMPARE(s.deletedRows(), lists.deleted);
        if (s.sentenceRows().isEmpty())
            QCOMPARE(s.selectedSentenceRow(), -1);
        else
            QVERIFY(s.selectedSentenceRow() >= 0 && s.selectedSentenceRow() < s.sentenceRows().size());
        // Only the edit buttons write the file; the arrows wait for the next save.
        if (action.startsWith(u'e'))
            QCOMPARE(fileBytes(path), encodeCourse(s.course().records()));
        QVERIFY(rig.sink.messages.isEmpty());
    }

    void editsThatCannotBeWrittenAreToldAndKept_data()
    {
        // Two ways a sentence edit cannot be saved: the course was not read whole, or its folder
        // is now a plain file.
        QTest::addColumn<bool>("readWhole");
        QTest::addColumn<QString>("message");
        QTest::newRow("course not read whole") << false << u"课程文件没有完整读入"_qs;
        QTest::newRow("write fails") << true << u"课程文件保存失败，句子的修改没有存入文件！"_qs;
    }
    void editsThatCannotBeWrittenAreToldAndKept()
    {
        QFETCH(bool, readWhole);
        QFETCH(QString, message);
        SessionRig rig;
        rig.writeCourse(Course1, timedCourse({{0, 100}}));
        const QString path = rig.env.paths.courseFilePath(Course1);
        QByteArray bytes = fileBytes(path);
        if (!readWhole) {
            bytes[0] = char(9); // announces 9 records, holds 3
            QVERIFY(writeFileBytes(path, bytes));
        }
        LearnerSession &s = rig.start();
        if (readWhole) {
            QVERIFY(QDir(rig.env.paths.courseFolder()).removeRecursively());
            QVERIFY(writeFileBytes(rig.env.paths.courseFolder(), "x"));
        }
        // A course not read whole was told about at its load already.
        const qsizetype before = rig.sink.messages.size();
        QCOMPARE(before, readWhole ? 0 : 1);
        s.editSentence(3);
        QCOMPARE(rig.sink.messages.size(), before + 1);
        QVERIFY2(rig.sink.messages.last().text.startsWith(message), qPrintable(rig.sink.messages.last().text));
        QCOMPARE(rig.sink.messages.last().icon, MessageIcon::Warning);
        // The split stays in memory (three rows, four records), and one warning is added.
        QCOMPARE(s.sentenceRows().size(), 3);
        QCOMPARE(s.course().recordCount(), 4);
        if (!readWhole)
            QCOMPARE(fileBytes(path), bytes);
    }

    void readAloudHandsTheSelectionWithTheTime()
    {
        SessionRig rig;
        rig.writeCourse(Course1, courseOf({2}));
        LearnerSession &s = rig.start();
        s.readAloud(u"apple"_qs);
        // The text and then the time are stored together as the mirlet Startup wordspeat value.
        QCOMPARE(rig.settings.get(u"mirlet"_qs, u"Startup"_qs, u"wordspeat"_qs), u"apple09:30:05"_qs);
    }
};

QTEST_GUILESS_MAIN(LearnerSessionTest)
#include "learner_session_test.moc"

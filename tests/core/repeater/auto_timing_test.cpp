// "自动对时" over the repeater's controller with fakes: a voice that speaks each letter as a tone
// of its own, a recording made of the same tones at another pace, a runner the test drives.

#include "core/repeater/auto_timing.h"

#include "core/common/atomic_file.h"
#include "core/repeater/lesson_rtf.h"
#include "core/repeater/library_codec.h"
#include "core/repeater/tree_operations.h"
#include "core/richtext/rtf_reader.h"
#include "core/speech/mfcc_analyzer.h"
#include "media/fftw/fftw_real_spectrum.h"
#include "support/file_bytes.h"
#include "support/repeater_controller_rig.h"
#include "support/tone_speech.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace lirra;

namespace {

// One second of sound is RateHz samples, so the recording is made at the rate the MFCC analyzer
// reads.
constexpr int RateHz = MfccAnalyzer::SampleRateHz;

// Keeps each job instead of running it, so a test can look at running() or call cancel() before
// the background work and its completion happen.
struct HeldRunner : BackgroundRunner {
    QList<std::pair<std::function<void()>, std::function<void()>>> held;
    void run(std::function<void()> work, std::function<void()> done) override { held.append({work, done}); }
    void runAll()
    {
        // The list is swapped out before the loop, so a job queued while these run waits for the
        // next runAll instead of changing the list being walked; each done runs right after its
        // own work.
        for (const auto &[work, done] : std::exchange(held, {})) {
            work();
            done();
        }
    }
};

// Letters only, so the tone voice and the recording share every sound; the lesson text adds a
// Chinese line after these that gets no mark.
const QStringList Script = {u"Good morning everybody"_qs, u"Where is the station"_qs, u"I like green apples"_qs};

// The script at 75 ms a letter: 1 s of quiet, then each sentence followed by 1 s of quiet.
// Sentences start at 1.0 s, 3.65 s and 6.15 s (shown in tenths: 000:036, 000:062).
QList<qint16> recording(bool silent = false)
{
    // The 1 s of quiet before the first sentence, which puts it at 1.0 s.
    QList<qint16> sound(RateHz, 0);
    for (const QString &s : Script) {
        // Good morning everybody is 22 characters, 1650 ms at 75 ms each, so with 1 s of quiet
        // after it the next sentence starts at 3.65 s.
        test::speakTones(s, 75, sound);
        sound += QList<qint16>(RateHz, 0);
    }
    // A silent recording keeps the same length, so only the lack of speech differs from the spoken
    // one.
    if (silent)
        sound.fill(0);
    return sound;
}

struct Rig : test::RepeaterControllerRig<> {
    HeldRunner runner;
    QList<qint16> sound = recording();
    QString openedSource;
    // The stream factory reads sound when it is called, not when it is built, so a test can swap
    // r.sound before start(). runner and sound are declared above timing so they already exist
    // when it is built.
    AutoTiming timing{c, sink, runner, [] { return std::make_unique<test::ToneVoice>(); },
                      [this](const QString &source, QString *) {
                          openedSource = source;
                          return std::make_unique<test::ListStream>(sound);
                      },
                      media::fftwSpectrumFactory()};

    // One lesson whose text is the script (and a Chinese line), with the marks given, loaded.
    void open(const QStringList &marks)
    {
        touchMedia(u"a.mp3"_qs);
        LibraryContent content;
        QVERIFY(appendLesson(content, media(u"a.mp3"_qs), lessonTextRtf({{0, Script.join(u"\n"_qs) + u"\n早上好。"_qs}}),
                             marks));
        // Written to the default library path, whose bytes the tests compare before and after a
        // run.
        QVERIFY(writeFileAtomically(env.paths.defaultLibraryPath(), encodeLibrary(content)));
        player.lengthMs = 8000;
        c.load();
        decoder.finish(QByteArray());
    }
    QStringList captions() const
    {
        QStringList list;
        // Starts at 1 to skip the single lesson at node 0, leaving only its mark nodes.
        for (qsizetype p = 1; p < c.document().content().nodeCount(); ++p)
            list << c.document().content().nodes.at(p).captionText();
        return list;
    }
    QString text() const { return readRtf(c.document().content().nodes.at(0).richTextString()).plainText(); }
};

} // namespace

class AutoTimingTest : public QObject {
    Q_OBJECT
private slots:
    void marksEverySentenceInOneStepThatUndoTakesBack()
    {
        Rig r;
        r.open({});
        QVERIFY(r.timing.canStart());
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());
        const QString textBefore = r.text();
        r.timing.start();
        QVERIFY(r.sink.messages.isEmpty()); // only the lesson start: nothing to ask
        QVERIFY(r.timing.running());
        r.runner.runAll();
        QVERIFY(!r.timing.running());
        // Four captions: the lesson start plus one mark for each of the three script sentences.
        // The Chinese line gets none, so the final message counts 3.
        QCOMPARE(r.captions(), (QStringList{u"000:000"_qs, u"000:010"_qs, u"000:036"_qs, u"000:062"_qs}));
        QVERIFY2(r.text().startsWith(u"【000:000】【000:010】Good morning everybody\r\n【000:036】Where"_qs), qPrintable(r.text()));
        QVERIFY(r.text().contains(u"【000:062】I like green apples\r\n早上好。"_qs));
        QCOMPARE(r.sink.messages.last().text, u"自动对时完成：3 句已标上时间。"_qs);
        // The result reaches the library file as soon as the run ends.
        QVERIFY(test::fileBytes(r.env.paths.defaultLibraryPath()) != before);

        QVERIFY(r.timing.canUndo());
        // One undo takes back the whole run: captions, text and file bytes all match the state
        // before start().
        r.timing.undo();
        QCOMPARE(r.captions(), QStringList{u"000:000"_qs});
        QCOMPARE(r.text(), textBefore);
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);
        QVERIFY(!r.timing.canUndo());
    }

    void asksBeforeReplacingMarks()
    {
        Rig r;
        r.open({u"000:020"_qs});
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());
        r.timing.start();
        // An existing mark makes start() ask first; with no yes queued in the sink it stops,
        // nothing runs and the file keeps its bytes.
        QCOMPARE(r.sink.messages.last().text, u"本课已有时间标记，要用自动对时的结果替换它们吗？"_qs);
        QVERIFY(!r.timing.running());
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);
        // Queueing a yes lets the next start() run, replacing 000:020 with the four new captions.
        r.sink.answers = {true};
        r.timing.start();
        r.runner.runAll();
        QCOMPARE(r.captions().size(), 4);
    }

    // Cancelled or refused: the lesson, the tree and the file stay exactly as they were.
    void cancelAndBadInputChangeNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << false << QString();
        QTest::newRow("silent recording") << false << true << u"录音里没有听到说话的声音，无法对时。"_qs;
    }
    void cancelAndBadInputChangeNothing()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        Rig r;
        r.sound = recording(silent);
        r.open({});
        const QByteArray before = test::fileBytes(r.env.paths.defaultLibraryPath());
        const LibraryContent content = r.c.document().content();
        r.timing.start();
        // Cancelled before the held work runs: runAll still runs the work and its completion, yet
        // nothing is applied and no message appears.
        if (cancel)
            r.timing.cancel();
        r.runner.runAll();
        QCOMPARE(r.c.document().content(), content);
        QCOMPARE(test::fileBytes(r.env.paths.defaultLibraryPath()), before);
        QCOMPARE(r.sink.messages.isEmpty() ? QString() : r.sink.messages.last().text, message);
        // Nothing was applied, so there is nothing to undo.
        QVERIFY(!r.timing.canUndo());
    }
};

QTEST_GUILESS_MAIN(AutoTimingTest)
#include "auto_timing_test.moc"

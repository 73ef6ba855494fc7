/*
 * Checks the waveform helpers: SampleClock maps a time in milliseconds to an index into
 * interleaved samples, sentenceColumns and recordingColumns turn samples into columns across a
 * width in twips, and click, doubleClick, cursorStep and sentenceStarted move the cursor, mark and
 * loop start held in WaveMarks. Columns read samples through a callback. With the ramp callback, a
 * column's height of sample / 100 shows which sample it drew. A click returns where playback
 * should start, and cursorStep returns a jump back to the loop start once the cursor has passed
 * the mark.
 */
#include "core/learner/waveform_view.h"

#include <QtTest>

#include <limits>

using namespace lirra;
using namespace lirra::waveform;

using Columns = QList<WaveColumn>;
// QTest data columns need these types to be known as metatypes.
Q_DECLARE_METATYPE(WaveMarks)
Q_DECLARE_METATYPE(ClickAction)

namespace {
// Sample i has the value i (as far as 16 bits go): a column's height tells which sample it drew.
qint16 ramp(qint64 i) { return qint16(i % 30000); }

// One channel at 1000 Hz: one sample per millisecond.
SampleClock msClock(qint64 samples) { return {samples, 0, 1000, 1}; }
} // namespace

class WaveformViewTest : public QObject {
    Q_OBJECT
private slots:
    void sampleClock_data()
    {
        QTest::addColumn<qint64>("sampleCount");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<int>("rateHz");
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("index");
        // Stereo 44.1 kHz: 1 s is 88 200 interleaved values, whatever the player says the length is.
        QTest::newRow("the copy's own rate") << 10'000'000LL << 99'999LL << 44100 << 2 << 1000LL << 88200LL;
        // With no rate, the index is sampleCount × ms / lengthMs, here 1000 × 500 / 2000 = 250.
        QTest::newRow("no header: N × ms / T") << 1000LL << 2000LL << 0 << 0 << 500LL << 250LL;
        QTest::newRow("no header, no length") << 1000LL << 0LL << 0 << 0 << 500LL << 0LL;
        // 5000 ms at 1000 Hz would be index 5000, which is clamped to the 1000 samples present.
        QTest::newRow("past the copy") << 1000LL << 0LL << 1000 << 1 << 5000LL << 1000LL;
        // The largest qint64 is clamped to the sample count and does not overflow.
        QTest::newRow("huge label") << 1000LL << 2000LL << 0 << 0 << std::numeric_limits<qint64>::max() << 1000LL;
        // Negative times map to index 0.
        QTest::newRow("negative") << 1000LL << 2000LL << 0 << 0 << -5LL << 0LL;
        QTest::newRow("empty copy") << 0LL << 2000LL << 44100 << 2 << 500LL << 0LL;
    }
    void sampleClock()
    {
        QFETCH(qint64, sampleCount);
        QFETCH(qint64, lengthMs);
        QFETCH(int, rateHz);
        QFETCH(int, channels);
        QFETCH(qint64, ms);
        QFETCH(qint64, index);
        QCOMPARE((SampleClock{sampleCount, lengthMs, rateHz, channels}.indexAt(ms)), index);
    }

    void sentenceColumns_data()
    {
        QTest::addColumn<qint64>("samples");
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<WaveColumn>("firstColumn");
        QTest::addColumn<WaveColumn>("lastColumn");
        // 10 000 samples over 1000 twips: 10 per twip, a column every 50 samples (5 twips).
        QTest::newRow("normal") << 20000LL << 1000LL << 11000LL << 1000 << 200 << WaveColumn{0, 10}
                                << WaveColumn{995, 109};
        // 300 samples over 1000 twips: one column per sample at x = k × 1000 / 300.
        QTest::newRow("short sentence") << 20000LL << 1000LL << 1300LL << 1000 << 300 << WaveColumn{0, 10}
                                        << WaveColumn{996, 12};
        // Between a fifth and a half of the width: samples per twip round to 0, the step does not.
        QTest::newRow("below half the width") << 20000LL << 0LL << 400LL << 1000 << 400 << WaveColumn{0, 0}
                                              << WaveColumn{997, 3};
        // The last sentence runs to the copy's end, not past it.
        QTest::newRow("last sentence") << 20000LL << 15000LL << 25000LL << 1000 << 200 << WaveColumn{0, 150}
                                       << WaveColumn{995, 199};
        // No width, an empty or reversed span, or a span lying wholly past the samples each give
        // no columns.
        QTest::newRow("zero width") << 20000LL << 0LL << 1000LL << 0 << 0 << WaveColumn{} << WaveColumn{};
        QTest::newRow("two marks at one time") << 20000LL << 1000LL << 1000LL << 1000 << 0 << WaveColumn{}
                                               << WaveColumn{};
        QTest::newRow("decreasing labels") << 20000LL << 2000LL << 1000LL << 1000 << 0 << WaveColumn{} << WaveColumn{};
        QTest::newRow("past the copy") << 20000LL << 30000LL << 40000LL << 1000 << 0 << WaveColumn{} << WaveColumn{};
    }
    void sentenceColumns()
    {
        QFETCH(qint64, samples);
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(int, widthTwips);
        QFETCH(int, columnCount);
        QFETCH(WaveColumn, firstColumn);
        QFETCH(WaveColumn, lastColumn);
        // msClock(samples) is 1000 Hz mono, so startMs and endMs are sample indices, and the
        // column height is the sample value / 100, for example 1000 → 10.
        const Columns columns = waveform::sentenceColumns(msClock(samples), startMs, endMs, widthTwips, ramp);
        QCOMPARE(columns.size(), columnCount);
        if (columnCount == 0)
            return;
        QCOMPARE(columns.first(), firstColumn);
        QCOMPARE(columns.last(), lastColumn);
        // Every column lies inside the view's width.
        for (const WaveColumn &c : columns)
            QVERIFY(c.xTwips >= 0 && c.xTwips <= widthTwips);
    }

    void columnsTakeValuesAsTheyCome()
    {
        // Interleaved stereo: left +32767, right -32768; a step of 5 alternates the channels.
        auto stereo = [](qint64 i) { return qint16(i % 2 == 0 ? 32767 : -32768); };
        // 1000 ms of stereo at 1000 Hz is 2000 interleaved values, spread over 400 twips as 80
        // columns 5 twips apart.
        const SampleClock clock{2000, 0, 1000, 2};
        const Columns columns = waveform::sentenceColumns(clock, 0, 1000, 400, stereo);
        QCOMPARE(columns.size(), 80);
        // Heights are the sample value / 100 rounded toward zero: 32767 → 327 and -32768 → -327.
        QCOMPARE(columns[0], (WaveColumn{0, 327}));
        QCOMPARE(columns[1], (WaveColumn{5, -327}));
    }

    void recordingColumns_data()
    {
        QTest::addColumn<qint64>("samples");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<int>("lastX");
        // With at least one sample per twip there is one column per twip, the last at 9000 - 1 =
        // 8999.
        QTest::newRow("one per twip") << 90000LL << 9000 << 9000 << 8999;
        // With fewer samples each sample gets a column at k × 9000 / 300 = 30k, so the last sits
        // at 299 × 30 = 8970.
        QTest::newRow("fewer samples than twips") << 300LL << 9000 << 300 << 8970;
        QTest::newRow("44-byte take") << 0LL << 9000 << 0 << 0;
        QTest::newRow("no width") << 300LL << 0 << 0 << 0;
    }
    void recordingColumns()
    {
        QFETCH(qint64, samples);
        QFETCH(int, widthTwips);
        QFETCH(int, columnCount);
        QFETCH(int, lastX);
        const Columns columns = waveform::recordingColumns(samples, widthTwips, ramp);
        QCOMPARE(columns.size(), columnCount);
        if (columnCount > 0)
            QCOMPARE(columns.last().xTwips, lastX);
    }

    void click_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<WaveMarks>("before");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("x");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<WaveMarks>("after");
        QTest::addColumn<ClickAction>("action");
        // WaveMarks below read as cursor, mark and loop start, in that order.
        const int playback = int(ViewKind::Playback);
        const int recording = int(ViewKind::Recording);
        const WaveMarks fresh;
        // View 10 000 twips wide over 10 000..20 000 ms: one millisecond per twip.
        QTest::newRow("far left starts 90 twips in")
            << playback << fresh << false << 0 << 20000LL << WaveMarks{90, HiddenX, 90} << ClickAction{10090, false};
        QTest::newRow("right click sets mark and cursor, no sound")
            << playback << fresh << true << 5000 << 20000LL << WaveMarks{5090, 5090, 0} << ClickAction{std::nullopt, true};
        QTest::newRow("recording right click keeps the cursor")
            << recording << WaveMarks{300, HiddenX, 300} << true << 5000 << 20000LL << WaveMarks{300, 5090, 300}
            << ClickAction{std::nullopt, true};
        // A left click before the mark keeps the mark and moves the cursor and loop start to 2090,
        // which plays from 12090 ms.
        QTest::newRow("left of the mark keeps it")
            << playback << WaveMarks{5090, 5090, 0} << false << 2000 << 20000LL << WaveMarks{2090, 5090, 2090}
            << ClickAction{12090, false};
        QTest::newRow("right of the mark hides it")
            << playback << WaveMarks{5090, 5090, 0} << false << 6000 << 20000LL << WaveMarks{6090, HiddenX, 6090}
            << ClickAction{16090, false};
        // 9950 + 90 = 10040 twips would be 20040 ms, which is clamped to the 20000 ms end, while
        // the cursor stays at 10040.
        QTest::newRow("last 90 twips clamp to the end")
            << playback << fresh << false << 9950 << 20000LL << WaveMarks{10040, HiddenX, 10040}
            << ClickAction{20000, false};
        // An empty span, start equal to end, leaves the marks as they were and returns an empty
        // ClickAction.
        QTest::newRow("no span: nothing") << playback << fresh << false << 100 << 10000LL << fresh << ClickAction{};
    }
    void click()
    {
        QFETCH(int, kind);
        QFETCH(WaveMarks, before);
        QFETCH(bool, right);
        QFETCH(int, x);
        QFETCH(qint64, endMs);
        QFETCH(WaveMarks, after);
        QFETCH(ClickAction, action);
        WaveMarks marks = before;
        // Every case uses a 10000-twip view starting at 10000 ms and differs only in endMs.
        QCOMPARE(waveform::click(marks, ViewKind(kind), right, x, 10000, 10000, endMs), action);
        QCOMPARE(marks, after);
    }

    void stretchRepeatsFromLoopStartToMark()
    {
        WaveMarks marks;
        waveform::click(marks, ViewKind::Playback, true, 6000, 10000, 0, 10000);  // mark at 6090
        waveform::click(marks, ViewKind::Playback, false, 2000, 10000, 0, 10000); // from 2090
        // Before the mark, cursorStep only moves the cursor and returns no jump.
        QCOMPARE(cursorStep(marks, 4000, 10000, 0, 10000), std::nullopt);
        QCOMPARE(marks.cursorX, 4000);
        QCOMPARE(cursorStep(marks, 6100, 10000, 0, 10000), std::nullopt);
        QCOMPARE(marks.cursorX, 6100); // passed the mark: the next step goes back
        // The first step after the cursor has passed the mark returns the loop start's time, 2090
        // ms at one millisecond per twip, and moves the cursor back there.
        QCOMPARE(cursorStep(marks, 6110, 10000, 0, 10000), std::optional<qint64>(2090));
        QCOMPARE(marks.cursorX, 2090);
        // A double click removes the mark: the sound runs on.
        waveform::doubleClick(marks);
        QCOMPARE(cursorStep(marks, 6500, 10000, 0, 10000), std::nullopt);
        QCOMPARE(cursorStep(marks, 7000, 10000, 0, 10000), std::nullopt);
        QCOMPARE(marks.cursorX, 7000);
    }

    void newSentenceHidesMarkAndResetsLoopStart()
    {
        WaveMarks marks{4000, 5000, 3000};
        // A new sentence keeps the cursor, hides the mark and sets the loop start to 0.
        sentenceStarted(marks);
        QCOMPARE(marks, (WaveMarks{4000, HiddenX, 0}));
    }

    void cursorWithoutSpanStaysPut()
    {
        WaveMarks marks{100, HiddenX, 0};
        // Without a span (start equal to end, or zero width) a step neither jumps nor moves the
        // cursor.
        QCOMPARE(cursorStep(marks, 500, 10000, 1000, 1000), std::nullopt);
        QCOMPARE(cursorStep(marks, 500, 0, 0, 1000), std::nullopt);
        QCOMPARE(marks.cursorX, 100);
    }
};

QTEST_GUILESS_MAIN(WaveformViewTest)
#include "waveform_view_test.moc"

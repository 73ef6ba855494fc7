#include "core/speech/dynamic_time_warping.h"
#include "core/speech/mfcc_analyzer.h"
#include "core/speech/sound_alignment.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace lirra;

namespace {

// Frames that drift like speech features: each a small random step from the one before, so
// neighbours are alike (as the coarse levels assume) but no two are equal.
MfccFrames randomWalk(int count, quint32 seed, int dims = 4)
{
    QRandomGenerator random(seed);
    MfccFrames frames;
    frames.dims = dims;
    frames.values.resize(qsizetype(count) * dims);
    for (int i = 0; i < count; ++i)
        for (int d = 0; d < dims; ++d)
            frames.frame(i)[d] = (i > 0 ? frames.frame(i - 1)[d] : 0.0f) + float(random.bounded(2.0) - 1.0);
    return frames;
}

// b plays frame i of a repeats[i] times (0: left out); the warping that undoes it is known.
MfccFrames stretch(const MfccFrames &a, const QList<int> &repeats, QList<DtwStep> *knownPath)
{
    MfccFrames b;
    b.dims = a.dims;
    for (qsizetype i = 0; i < a.count(); ++i) {
        for (int r = 0; r < repeats[i]; ++r) {
            knownPath->append({qint32(i), qint32(b.count())});
            b.values.append(QList<float>(a.frame(i), a.frame(i) + a.dims));
        }
    }
    return b;
}

QList<int> repeatsFor(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<int> repeats(count);
    for (int &r : repeats)
        r = 1 + int(random.bounded(3)); // 1, 2 or 3 times
    return repeats;
}

} // namespace

class DynamicTimeWarpingTest : public QObject {
    Q_OBJECT
private slots:
    void sameSequenceIsTheDiagonal()
    {
        const MfccFrames a = randomWalk(300, 1);
        const DtwResult r = warpFrames(a, a);
        QCOMPARE(r.path.size(), 300);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(r.path[i], (DtwStep{i, i}));
        QCOMPARE(r.totalCost, 0.0);
    }

    // b repeats each frame of a one to three times: the warping found is exactly that one, at
    // cost 0, whether the whole matrix is searched or only a band around coarser paths.
    void findsAKnownWarping_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("fullMatrixCells");
        QTest::newRow("whole matrix") << 400 << qint64(4'000'000);
        QTest::newRow("coarse to fine") << 400 << qint64(2'000);
        QTest::newRow("long, coarse to fine") << 20000 << qint64(40'000);
    }
    void findsAKnownWarping()
    {
        QFETCH(int, frames);
        QFETCH(qint64, fullMatrixCells);
        const MfccFrames a = randomWalk(frames, 7);
        QList<DtwStep> known;
        const MfccFrames b = stretch(a, repeatsFor(frames, 8), &known);
        DtwOptions options;
        options.fullMatrixCells = fullMatrixCells;
        const DtwResult r = warpFrames(a, b, options);
        QCOMPARE(r.totalCost, 0.0);
        QCOMPARE(r.path, known);
        // And in the other direction: the same steps with the roles swapped.
        const DtwResult back = warpFrames(b, a, options);
        QCOMPARE(back.path.size(), known.size());
        for (qsizetype s = 0; s < known.size(); ++s)
            QCOMPARE(back.path[s], (DtwStep{known[s].b, known[s].a}));
    }

    // A stretch of a that b leaves out is crossed along a (frames of b repeated), paying its
    // distances, and the rest still lines up exactly.
    void crossesAStretchThatIsMissing()
    {
        const MfccFrames a = randomWalk(600, 11);
        QList<int> repeats(600, 1);
        for (int i = 200; i < 260; ++i)
            repeats[i] = 0;
        QList<DtwStep> known;
        const MfccFrames b = stretch(a, repeats, &known);
        DtwOptions options;
        options.fullMatrixCells = 5'000;
        const DtwResult r = warpFrames(a, b, options);
        QVERIFY(r.totalCost > 0);
        for (const DtwStep &step : r.path) {
            if (step.a < 190)
                QCOMPARE(step.b, step.a);
            else if (step.a >= 270)
                QCOMPARE(step.b, step.a - 60);
        }
    }

    void pathIsMonotoneAndComplete()
    {
        const MfccFrames a = randomWalk(500, 21);
        const MfccFrames b = randomWalk(733, 22);
        DtwOptions options;
        options.fullMatrixCells = 3'000;
        const DtwResult r = warpFrames(a, b, options);
        QCOMPARE(r.path.first(), (DtwStep{0, 0}));
        QCOMPARE(r.path.last(), (DtwStep{499, 732}));
        double sum = 0;
        for (qsizetype s = 1; s < r.path.size(); ++s) {
            const int da = r.path[s].a - r.path[s - 1].a;
            const int db = r.path[s].b - r.path[s - 1].b;
            QVERIFY((da == 1 || da == 0) && (db == 1 || db == 0) && da + db > 0);
        }
        for (float c : r.stepCosts)
            sum += c;
        QVERIFY(std::abs(sum - r.totalCost) < 1e-6 * sum);
    }

    void emptyOrMismatchedGiveNoPath()
    {
        const MfccFrames a = randomWalk(10, 1);
        QVERIFY(warpFrames(a, MfccFrames{4, {}}).path.isEmpty());
        QVERIFY(warpFrames(a, randomWalk(10, 2, 5)).path.isEmpty());
        const MfccFrames one = randomWalk(1, 3);
        QCOMPARE(warpFrames(one, a).path.size(), 10);
    }

    void stopsWhenAsked()
    {
        const MfccFrames a = randomWalk(3000, 1);
        const MfccFrames b = randomWalk(3000, 2);
        DtwOptions options;
        options.fullMatrixCells = 10'000;
        int calls = 0;
        bool inRange = true;
        const DtwResult r = warpFrames(a, b, options, [&](double fraction) {
            inRange = inRange && fraction >= 0 && fraction <= 1;
            return ++calls < 3;
        });
        QVERIFY(inRange);
        QVERIFY(r.cancelled);
        QVERIFY(r.path.isEmpty());
        QCOMPARE(calls, 3);
    }

    // Two sounds: a tone then a different tone, the second sound slower. The warping puts the
    // change of tone of one on the change of the other.
    void alignsTwoSounds()
    {
        const auto tones = [](int firstMs, int secondMs) {
            QList<qint16> s;
            const int rate = MfccAnalyzer::SampleRateHz;
            for (int n = 0; n < (firstMs + secondMs) * rate / 1000; ++n) {
                const double hz = n < firstMs * rate / 1000 ? 400.0 : 2000.0;
                s.append(qint16(8000 * std::sin(2 * std::numbers::pi * hz * n / rate)));
            }
            return s;
        };
        const QList<qint16> first = tones(300, 300);
        const QList<qint16> second = tones(600, 500);
        const SoundAlignment r = alignSounds(first.constData(), first.size(), second.constData(), second.size(),
                                             media::fftwSpectrumFactory());
        QVERIFY(r.error.isEmpty());
        // Low-tone frames meet low-tone frames and high meet high, but for the frames that straddle
        // the change.
        const qint64 changeFirst = MfccAnalyzer::frameAtMs(300);
        const qint64 changeSecond = MfccAnalyzer::frameAtMs(600);
        for (const DtwStep &step : r.warping.path) {
            if (std::abs(step.a - changeFirst) > 2 && std::abs(step.b - changeSecond) > 2)
                QCOMPARE(step.a < changeFirst, step.b < changeSecond);
        }
        const QList<qint16> tooShort(100, 0);
        QVERIFY(!alignSounds(first.constData(), first.size(), tooShort.constData(), tooShort.size(),
                             media::fftwSpectrumFactory()).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(DynamicTimeWarpingTest)
#include "dynamic_time_warping_test.moc"

/*
 * Checks the MFCC front end against figures worked out by hand. It covers frame counts and frame
 * times, the coefficients of digital silence, and which mel band a pure tone's energy lands in and
 * how much energy that is. It also checks that a change of loudness moves only the first
 * coefficient, that feeding a sound in pieces matches feeding it at once, and that
 * normaliseCepstra standardises each coefficient. Each analyzer is built on the FFTW spectrum
 * factory, and tone() supplies the test signals as rounded 16-bit samples at the analyzer's own
 * rate.
 */
#include "core/speech/mfcc_analyzer.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <numbers>

using namespace lirra;

namespace {

// Sample n is a sine at hz taken at MfccAnalyzer::SampleRateHz and rounded to the nearest integer.
// The caller keeps amplitude within the 16-bit range.
QList<qint16> tone(double hz, double amplitude, int count)
{
    QList<qint16> samples(count);
    for (int n = 0; n < count; ++n)
        samples[n] = qint16(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * n / MfccAnalyzer::SampleRateHz)));
    return samples;
}

} // namespace

class MfccAnalyzerTest : public QObject {
    Q_OBJECT
private slots:
    // The rows imply 400-sample frames stepped by 160 samples. A sound of s ≥ 400 samples gives (s
    // − 400) / 160 + 1 frames, e.g. 559 gives 0 + 1 = 1 and 16000 gives 97 + 1 = 98; below 400
    // samples there is none.
    void frameCount_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("frames");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one short of a frame") << 399 << 0;
        QTest::newRow("one frame") << 400 << 1;
        QTest::newRow("one short of two") << 559 << 1;
        QTest::newRow("two") << 560 << 2;
        QTest::newRow("a second") << 16000 << 98;
    }
    void frameCount()
    {
        QFETCH(int, samples);
        QFETCH(int, frames);
        QCOMPARE(MfccAnalyzer::frameCountFor(samples), frames);
        // The frames that analyse actually produces must agree with the static formula.
        MfccAnalyzer analyzer(media::fftwSpectrumFactory());
        const QList<qint16> sound = tone(440, 1000, samples);
        QCOMPARE(analyzer.analyse(sound.constData(), sound.size()).count(), frames);
    }

    // Digital silence sits on the energy floor in every band: the DCT of a constant is its first
    // coefficient alone, √M · ln(floor).
    void silenceIsTheEnergyFloor()
    {
        MfccAnalyzer analyzer(media::fftwSpectrumFactory());
        const QList<qint16> silence(8000, 0);
        const MfccFrames frames = analyzer.analyse(silence.constData(), silence.size());
        // 8000 samples give (8000 − 400) / 160 + 1 = 48 frames.
        QCOMPARE(frames.count(), 48);
        const double c0 = std::sqrt(double(MfccAnalyzer::MelBands)) * std::log(MfccAnalyzer::EnergyFloor);
        for (qsizetype i = 0; i < frames.count(); ++i) {
            QVERIFY(std::abs(frames.frame(i)[0] - c0) < 1e-4);
            for (int k = 1; k < MfccAnalyzer::Coefficients; ++k)
                QVERIFY2(std::abs(frames.frame(i)[k]) < 1e-4, qPrintable(QString::number(k)));
        }
    }

    // A pure tone's energy falls into the band centred nearest to it, and the bands together hold
    // the energy of the windowed, pre-emphasised tone: Σ|X_k|² over half the bins is
    // N/2 · (A'²/2) · Σw², A' the amplitude after pre-emphasis.
    void toneEnergyLandsInItsBand_data()
    {
        QTest::addColumn<double>("hz");
        QTest::newRow("500 Hz") << 500.0;
        QTest::newRow("1 kHz") << 1000.0;
        QTest::newRow("3 kHz") << 3000.0;
    }
    void toneEnergyLandsInItsBand()
    {
        QFETCH(double, hz);
        const double amplitude = 8000;
        MfccAnalyzer analyzer(media::fftwSpectrumFactory());
        const QList<qint16> sound = tone(hz, amplitude, MfccAnalyzer::FrameSamples);
        const QList<double> logMel = analyzer.logMelEnergies(sound.constData());

        // Finds the band whose centre lies closest to the tone; on a tie the lower band is kept.
        int nearest = 0;
        for (int b = 1; b < MfccAnalyzer::MelBands; ++b)
            if (std::abs(MfccAnalyzer::bandCentreHz(b) - hz) < std::abs(MfccAnalyzer::bandCentreHz(nearest) - hz))
                nearest = b;
        // The loudest log-mel band must be that nearest one.
        QCOMPARE(std::max_element(logMel.begin(), logMel.end()) - logMel.begin(), nearest);

        const double omega = 2 * std::numbers::pi * hz / MfccAnalyzer::SampleRateHz;
        // Magnitude of the pre-emphasis filter 1 − p·e^(−iω) at the tone's angular frequency,
        // which scales the tone's amplitude before windowing.
        const double emphasis = std::abs(std::complex<double>(1.0) - MfccAnalyzer::PreEmphasis * std::polar(1.0, -omega));
        // Amplitude as a fraction of the 16-bit full scale of 32768, times the pre-emphasis gain.
        const double a = amplitude / 32768.0 * emphasis;
        double windowSquares = 0;
        for (int n = 0; n < MfccAnalyzer::FrameSamples; ++n) {
            // Hamming window over the frame; its sum of squares sets how much energy the windowed
            // sine keeps.
            const double w = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * n / (MfccAnalyzer::FrameSamples - 1));
            windowSquares += w * w;
        }
        const double expected = MfccAnalyzer::FftSize / 2.0 * (a * a / 2) * windowSquares;
        double total = 0;
        // The bands hold log energies, so exp turns them back into energies before summing; a 3%
        // margin is allowed.
        for (double l : logMel)
            total += std::exp(l);
        QVERIFY2(std::abs(total / expected - 1) < 0.03, qPrintable(QString("%1 vs %2").arg(total).arg(expected)));
    }

    // Four times the power adds ln 4 to every band: only c0 moves, by √M · ln 4. (Noise,
    // loud enough that every band, the lowest included, lies well above the energy floor.)
    void loudnessMovesOnlyTheFirstCoefficient()
    {
        QList<qint16> quiet, loud;
        quint32 seed = 5;
        // The linear congruential generator gives v in −12000…12000, so the doubled copy stays
        // within ±24000 and does not clip; twice the amplitude is four times the power.
        for (int n = 0; n < 4000; ++n) {
            seed = seed * 1664525u + 1013904223u;
            const int v = int(seed >> 16) % 24001 - 12000;
            quiet.append(qint16(v));
            loud.append(qint16(2 * v));
        }
        MfccAnalyzer analyzer(media::fftwSpectrumFactory());
        const MfccFrames q = analyzer.analyse(quiet.constData(), quiet.size());
        const MfccFrames l = analyzer.analyse(loud.constData(), loud.size());
        QCOMPARE(q.count(), l.count());
        const double shift = std::sqrt(double(MfccAnalyzer::MelBands)) * std::log(4.0);
        for (qsizetype i = 0; i < q.count(); ++i) {
            QVERIFY(std::abs(l.frame(i)[0] - q.frame(i)[0] - shift) < 1e-3);
            for (int k = 1; k < MfccAnalyzer::Coefficients; ++k)
                QVERIFY(std::abs(l.frame(i)[k] - q.frame(i)[k]) < 1e-3);
        }
    }

    // A sound fed in pieces of any size gives the frames it gives at once (the pre-emphasis and
    // the overlap of frames run across the pieces).
    void piecesGiveTheSameFrames()
    {
        QList<qint16> sound = tone(300, 5000, 3000) + tone(1200, 9000, 2777);
        MfccAnalyzer analyzer(media::fftwSpectrumFactory());
        const MfccFrames whole = analyzer.analyse(sound.constData(), sound.size());
        // The piece sizes are one sample, a prime size, exactly the 160-sample step, and one more
        // than a 400-sample frame.
        for (int piece : {1, 7, 160, 401}) {
            // Clears what the previous pass left so that each pass starts from the same state as
            // analyse.
            analyzer.reset();
            for (qsizetype at = 0; at < sound.size(); at += piece)
                analyzer.feed(sound.constData() + at, std::min<qsizetype>(piece, sound.size() - at));
            const MfccFrames pieces = analyzer.takeFrames();
            QCOMPARE(pieces.values, whole.values);
        }
    }

    void normalisedCoefficientsHaveMeanZeroAndVarianceOne()
    {
        MfccFrames frames;
        frames.dims = 2;
        // Four frames of two coefficients. The first column is 1, 2, 3, 6 (mean 3, deviations −2,
        // −1, 0, 3, variance 14 / 4 = 3.5); the second column is 5 throughout.
        frames.values = {1, 5, 2, 5, 3, 5, 6, 5};
        normaliseCepstra(frames);
        double sum = 0, squares = 0;
        for (qsizetype i = 0; i < frames.count(); ++i) {
            sum += frames.frame(i)[0];
            squares += frames.frame(i)[0] * frames.frame(i)[0];
            QCOMPARE(frames.frame(i)[1], 0.0f); // a constant coefficient keeps no variance
        }
        QVERIFY(std::abs(sum) < 1e-5);
        // Dividing by the frame count, 4, checks the population variance.
        QVERIFY(std::abs(squares / 4 - 1) < 1e-5);
    }

    void frameTimes_data()
    {
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<qint64>("centreMs");
        QTest::newRow("first") << qint64(0) << qint64(12);
        QTest::newRow("second") << qint64(1) << qint64(22);
        // Frame centres run 12 ms plus 10 ms per frame, so frame 6000 lies at 60000 + 12 ms.
        QTest::newRow("a minute on") << qint64(6000) << qint64(60012);
    }
    void frameTimes()
    {
        QFETCH(qint64, frame);
        QFETCH(qint64, centreMs);
        QCOMPARE(MfccAnalyzer::centreMs(frame), centreMs);
        QCOMPARE(MfccAnalyzer::frameAtMs(centreMs), frame);
        // A point 4 ms past the centre is still within half of the 10 ms step, so it maps back to
        // the same frame.
        QCOMPARE(MfccAnalyzer::frameAtMs(centreMs + 4), frame);
    }
};

QTEST_GUILESS_MAIN(MfccAnalyzerTest)
#include "mfcc_analyzer_test.moc"

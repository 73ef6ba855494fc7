#include "core/media/silence_finder.h"
#include "core/media/wav_header.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lirra;

namespace {

constexpr int RateHz = 16000;

// A sound described as stretches: quiet noise at -50 dBFS, or a 300 Hz tone at about -15 dBFS.
struct Stretch {
    qint64 ms;
    bool speech;
};

// Mono 16-bit values of the stretches; the tone goes into channel `loudChannel` only when the
// sound has two channels (the other one keeps the noise).
QList<int> render(const QList<Stretch> &stretches, int channels, int loudChannel = 0)
{
    QList<int> values;
    quint32 seed = 12345;
    qint64 n = 0;
    for (const Stretch &s : stretches) {
        const qint64 count = s.ms * RateHz / 1000;
        for (qint64 i = 0; i < count; ++i, ++n) {
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1664525u + 1013904223u;
                // Uniform noise of ±180 has an RMS of about 104, i.e. -50 dBFS.
                int v = int(seed >> 16) % 361 - 180;
                if (s.speech && c == loudChannel)
                    v += int(std::lround(7000.0 * std::sin(2 * M_PI * 300.0 * double(n) / RateHz)));
                values.append(v);
            }
        }
    }
    return values;
}

QByteArray wavFile(const QList<int> &values, int channels, int bits)
{
    QByteArray data;
    for (int v : values) {
        if (bits == 8) {
            data.append(char(quint8(std::clamp(128 + v / 256, 0, 255))));
        } else {
            data.append(char(v & 0xff));
            data.append(char((v >> 8) & 0xff));
        }
    }
    WavHeader header;
    header.format = PcmFormat{RateHz, channels, bits};
    header.dataBytes = quint32(data.size());
    return header.toBytes() + data;
}

const QList<Stretch> Lesson{{400, false}, {1200, true}, {600, false}, {90, true}, {500, false},
                            {800, true},  {200, false}, {700, true},  {1000, false}};

} // namespace

class SilenceFinderTest : public QObject {
    Q_OBJECT
private slots:
    void findsPausesAndStarts_data();
    void findsPausesAndStarts();
    void thresholdFollowsTheNoiseFloor();
    void refusesWhatItCannotRead();

private:
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("s%1.wav").arg(m_files++));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

void SilenceFinderTest::findsPausesAndStarts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<SilenceGap>>("gaps");
    QTest::addColumn<QList<qint64>>("starts");

    // The click of 90 ms between two pauses is speech; a pause of 200 ms is too short to count.
    const QList<SilenceGap> lessonGaps{{0, 400}, {1600, 2200}, {2290, 2790}, {4490, 5490}};
    const QList<qint64> lessonStarts{400, 2200, 2790};
    QTest::newRow("mono 16-bit") << wavFile(render(Lesson, 1), 1, 16) << lessonGaps << lessonStarts;
    QTest::newRow("stereo, speech on the right only")
        << wavFile(render(Lesson, 2, 1), 2, 16) << lessonGaps << lessonStarts;
    QTest::newRow("8-bit copy") << wavFile(render(Lesson, 1), 1, 8) << lessonGaps << lessonStarts;
    QTest::newRow("silent") << wavFile(QList<int>(RateHz * 2, 0), 1, 16) << QList<SilenceGap>{{0, 2000}}
                            << QList<qint64>{};
    QTest::newRow("all speech") << wavFile(render({{3000, true}}, 1), 1, 16) << QList<SilenceGap>{}
                                << QList<qint64>{0};
    QTest::newRow("two samples") << wavFile({3000, -3000}, 1, 16) << QList<SilenceGap>{} << QList<qint64>{0};
    QTest::newRow("header only") << wavFile({}, 1, 16) << QList<SilenceGap>{} << QList<qint64>{};
    // A click shorter than 30 ms inside a pause does not cut it in two.
    QTest::newRow("click inside a pause")
        << wavFile(render({{500, true}, {300, false}, {20, true}, {300, false}, {500, true}}, 1), 1, 16)
        << QList<SilenceGap>{{500, 1120}} << QList<qint64>{0, 1120};
}

void SilenceFinderTest::findsPausesAndStarts()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<SilenceGap>, gaps);
    QFETCH(QList<qint64>, starts);
    WavSampleView view;
    QVERIFY(view.open(write(file)));
    const SilenceReport report = findSilences(view);
    QCOMPARE(report.error, QString());
    QCOMPARE(report.gaps.size(), gaps.size());
    // The tone starts and stops on frame edges of the stretches; a frame of 10 ms either way is
    // the resolution.
    for (qsizetype i = 0; i < gaps.size(); ++i) {
        QVERIFY2(qAbs(report.gaps[i].startMs - gaps[i].startMs) <= 10, qPrintable(QString::number(report.gaps[i].startMs)));
        QVERIFY2(qAbs(report.gaps[i].endMs - gaps[i].endMs) <= 10, qPrintable(QString::number(report.gaps[i].endMs)));
    }
    QCOMPARE(report.speechStartsMs.size(), starts.size());
    for (qsizetype i = 0; i < starts.size(); ++i)
        QVERIFY(qAbs(report.speechStartsMs[i] - starts[i]) <= 10);
}

void SilenceFinderTest::thresholdFollowsTheNoiseFloor()
{
    WavSampleView view;
    QVERIFY(view.open(write(wavFile(render(Lesson, 1), 1, 16))));
    const SilenceReport noisy = findSilences(view);
    QVERIFY2(qAbs(noisy.noiseFloorDb - -50.0) < 1.5, qPrintable(QString::number(noisy.noiseFloorDb)));
    QCOMPARE(noisy.thresholdDb, noisy.noiseFloorDb + 10.0);
    QCOMPARE(noisy.lengthMs, 5490);
    // A floor of digital silence, or of loud noise, is clamped into the sane range.
    QVERIFY(view.open(write(wavFile(QList<int>(RateHz, 0), 1, 16))));
    QCOMPARE(findSilences(view).thresholdDb, -60.0);
    QVERIFY(view.open(write(wavFile(render({{3000, true}}, 1), 1, 16))));
    QCOMPARE(findSilences(view).thresholdDb, -30.0);
    SilenceOptions options;
    options.marginDb = 3;
    QVERIFY(view.open(write(wavFile(render(Lesson, 1), 1, 16))));
    QCOMPARE(findSilences(view, options).thresholdDb, findSilences(view).thresholdDb - 7.0);
}

void SilenceFinderTest::refusesWhatItCannotRead()
{
    WavSampleView view;
    QVERIFY(!findSilences(view).error.isEmpty());
    QVERIFY(view.open(write(QByteArray(44, 'x') + QByteArray(1000, '\0'))));
    QVERIFY(!findSilences(view).error.isEmpty());
}

QTEST_GUILESS_MAIN(SilenceFinderTest)
#include "silence_finder_test.moc"

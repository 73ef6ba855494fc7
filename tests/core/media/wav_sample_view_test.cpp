/*
 * Tests WavSampleView, which opens a WAV file and hands out its data as 16-bit values by index.
 * Each row writes bytes into a temporary directory and opens them. It then checks the byte size,
 * sample count, reported bits, whether a canonical header was recognised, and every value. Indexes
 * outside the data give 0, and values can still be read after releasePages. A failed open must
 * leave the view closed and empty. Closing must let the file be removed and rewritten before the
 * same view opens it again.
 */
#include "core/media/wav_header.h"
#include "core/media/wav_sample_view.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;

namespace {
QByteArray wavBytes(int bits, int channels, const QByteArray &payload)
{
    WavHeader header;
    header.format = PcmFormat{44100, channels, bits};
    header.dataBytes = static_cast<quint32>(payload.size());
    return header.toBytes() + payload;
}
QByteArray le16(std::initializer_list<qint16> values)
{
    QByteArray out;
    for (qint16 v : values) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    }
    return out;
}
} // namespace

class WavSampleViewTest : public QObject {
    Q_OBJECT
private slots:
    void readsSamples_data();
    void readsSamples();
    void refusesWhatIsNoWav_data();
    void refusesWhatIsNoWav();
    void closesSoTheFileCanBeReplaced();

private:
    QTemporaryDir m_dir;
};

void WavSampleViewTest::readsSamples_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("canonical");
    QTest::addColumn<QList<qint16>>("expected");

    const QByteArray values = le16({1, -1, 32767, -32768});
    QTest::newRow("mono") << wavBytes(16, 1, values) << 16 << true
                          << QList<qint16>{1, -1, 32767, -32768};
    // sampleCount counts 16-bit values, not frames, so two channels holding four values still give
    // four values in file order.
    QTest::newRow("stereo is one run of values") << wavBytes(16, 2, values) << 16 << true
                                                 << QList<qint16>{1, -1, 32767, -32768};
    QTest::newRow("odd trailing byte is no sample")
        << wavBytes(16, 1, values + QByteArray(1, 'x')) << 16 << true
        << QList<qint16>{1, -1, 32767, -32768};
    QTest::newRow("header only") << wavBytes(16, 1, {}) << 16 << true << QList<qint16>{};
    // An 8-bit header changes only what bitsPerSample reports; the data is still read as 16-bit
    // values.
    QTest::newRow("8-bit reports its bits") << wavBytes(8, 1, values) << 8 << true
                                            << QList<qint16>{1, -1, 32767, -32768};
    // The file's length decides the count, not a lying size field or a foreign header.
    QByteArray lying = wavBytes(16, 1, le16({5}));
    lying[40] = char(0xff);
    lying[41] = char(0xff);
    QTest::newRow("data size larger than the file") << lying << 16 << true << QList<qint16>{5};
    QByteArray foreign = wavBytes(16, 1, le16({7, 8}));
    // Replacing the first four bytes with "JUNK" empties header(), yet the two values behind the
    // 44 header bytes are still read.
    foreign.replace(0, 4, "JUNK");
    QTest::newRow("no canonical header") << foreign << 16 << false << QList<qint16>{7, 8};
}

void WavSampleViewTest::readsSamples()
{
    QFETCH(QByteArray, file);
    QFETCH(int, bits);
    QFETCH(bool, canonical);
    QFETCH(QList<qint16>, expected);

    const QString path = m_dir.filePath(QStringLiteral("copy.wav"));
    QFile out(path);
    // Every row writes the same path, so Truncate drops any longer content left from the row
    // before.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    out.close();

    WavSampleView view;
    QString error;
    QVERIFY2(view.open(path, &error), qPrintable(error));
    // fileBytes counts the whole file, header included, not just the data.
    QCOMPARE(view.fileBytes(), file.size());
    QCOMPARE(view.sampleCount(), expected.size());
    QCOMPARE(view.bitsPerSample(), bits);
    QCOMPARE(view.header().has_value(), canonical);
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(view.sampleAt(i), expected.at(i));
    // Indexes before or past the data give 0 instead of failing.
    QCOMPARE(view.sampleAt(-1), qint16(0));
    QCOMPARE(view.sampleAt(expected.size()), qint16(0));
    view.releasePages();
    if (!expected.isEmpty())
        QCOMPARE(view.sampleAt(0), expected.first()); // released pages are read again
}

void WavSampleViewTest::refusesWhatIsNoWav_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QStringLiteral("missing.wav") << QByteArray();
    QTest::newRow("empty") << QStringLiteral("empty.wav") << QByteArray("");
    QTest::newRow("43 bytes") << QStringLiteral("short.wav") << QByteArray(43, 'R');
    // The path "." names the temporary directory itself, so open meets a directory rather than a
    // file.
    QTest::newRow("a directory") << QStringLiteral(".") << QByteArray();
}

void WavSampleViewTest::refusesWhatIsNoWav()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    const QString full = m_dir.filePath(path);
    if (!content.isNull()) {
        QFile out(full);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }
    WavSampleView view;
    QString error;
    // A failed open must also fill the error text, since the next check requires it to be
    // non-empty.
    QVERIFY(!view.open(full, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!view.isOpen());
    QCOMPARE(view.sampleCount(), 0);
    QCOMPARE(view.sampleAt(0), qint16(0));
}

void WavSampleViewTest::closesSoTheFileCanBeReplaced()
{
    const QString path = m_dir.filePath(QStringLiteral("scratch.wav"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(wavBytes(16, 1, le16({3, 4})));
    out.close();

    WavSampleView view;
    QVERIFY(view.open(path));
    view.close();
    QVERIFY(!view.isOpen());
    QCOMPARE(view.sampleAt(0), qint16(0));
    // Removing must succeed after close, so nothing the view held keeps the file in use.
    QVERIFY(QFile::remove(path));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(wavBytes(16, 1, le16({9})));
    out.close();
    // Reopening the same view picks up the new file, one value of 9, with nothing left from the
    // first open.
    QVERIFY(view.open(path));
    QCOMPARE(view.sampleCount(), 1);
    QCOMPARE(view.sampleAt(0), qint16(9));
}

QTEST_GUILESS_MAIN(WavSampleViewTest)
#include "wav_sample_view_test.moc"

/*
 * Tests WavReader::read, which fills a caller's list with the 16-bit values of a WAV file. Each
 * row writes a 44-byte header plus payload to a temporary file and reads it into a list preset to
 * {7, 7}, so a row that leaves the list unchanged is visible. It then checks the ok and
 * samplesRead flags, the sample count taken from the file length, and the list. Files that cannot
 * be read must fail with an error text and leave the list alone.
 */
#include "core/media/wav_header.h"
#include "core/media/wav_reader.h"
#include "support/temp_env.h"

#include <QFile>
#include <QtTest>

using namespace lirra;

namespace {
QByteArray wavBytes(int bits, const QByteArray &payload)
{
    WavHeader header;
    header.format = PcmFormat{8000, 1, bits};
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

class WavReaderTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void unreadableFilesLeaveTheBufferAlone_data();
    void unreadableFilesLeaveTheBufferAlone();
};

void WavReaderTest::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("lessonCopy");
    QTest::addColumn<bool>("samplesRead");
    QTest::addColumn<QList<qint16>>("expected");

    const QByteArray values = le16({1, -1, 32767, -32768});
    // On success the list ends with one extra 0 after the samples, which is why a header-only file
    // leaves {0}.
    QTest::newRow("16-bit lesson copy") << wavBytes(16, values) << true << true
                                        << QList<qint16>{1, -1, 32767, -32768, 0};
    QTest::newRow("odd trailing byte is not a sample")
        << wavBytes(16, values + QByteArray(1, 'x')) << true << true
        << QList<qint16>{1, -1, 32767, -32768, 0};
    QTest::newRow("header only") << wavBytes(16, {}) << true << true << QList<qint16>{0};
    // For an 8-bit lesson copy the read still succeeds but reads no samples, so the preset {7, 7}
    // stays. An own recording with the same header is read as 16-bit values regardless.
    QTest::newRow("8-bit lesson copy keeps the buffer")
        << wavBytes(8, values) << true << false << QList<qint16>{7, 7};
    QTest::newRow("8-bit own recording is read as 16-bit")
        << wavBytes(8, values) << false << true << QList<qint16>{1, -1, 32767, -32768, 0};
    // The data size field is not trusted: the file length decides.
    QByteArray lying = wavBytes(16, le16({5}));
    // Overwriting bytes 40 and 41 makes the header's data size field claim far more than the one
    // sample that follows.
    lying[40] = char(0xff);
    lying[41] = char(0xff);
    QTest::newRow("data size field larger than the file") << lying << true << true << QList<qint16>{5, 0};
}

void WavReaderTest::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, lessonCopy);
    QFETCH(bool, samplesRead);
    QFETCH(QList<qint16>, expected);

    test::TempEnv env;
    const QString path = env.file(QStringLiteral("x.wav"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    QList<qint16> samples{7, 7};
    const auto result = WavReader::read(path, lessonCopy ? WavReader::Kind::LessonCopy
                                                         : WavReader::Kind::OwnRecording, samples);
    QVERIFY(result.ok);
    QCOMPARE(result.samplesRead, samplesRead);
    // The count comes from the file length alone: the odd-byte row has 44 + 9 bytes, giving (53 −
    // 44) / 2 = 4, and an 8-bit file is counted in 16-bit units too.
    QCOMPARE(result.sampleCount, (file.size() - 44) / 2);
    QCOMPARE(samples, expected);
}

void WavReaderTest::unreadableFilesLeaveTheBufferAlone_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file at all
    QTest::newRow("missing") << QByteArray();
    // QByteArray("") is empty but not null, so an empty file is written; 43 bytes is one short of
    // the header.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("43 bytes") << QByteArray(43, 'R');
}

void WavReaderTest::unreadableFilesLeaveTheBufferAlone()
{
    QFETCH(QByteArray, file);
    test::TempEnv env;
    const QString path = env.file(QStringLiteral("x.wav"));
    if (!file.isNull()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    QList<qint16> samples{3};
    const auto result = WavReader::read(path, WavReader::Kind::OwnRecording, samples);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    // The failed read must not have touched the caller's list.
    QCOMPARE(samples, QList<qint16>{3});
}

QTEST_GUILESS_MAIN(WavReaderTest)
#include "wav_reader_test.moc"

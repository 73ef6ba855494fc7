/*
 * Runs the tool's decode command on generated tones and on sources it cannot read. A good decode
 * must give a WAV whose header keeps the source's rate and channel count, whose data size matches
 * both the file and the exact frame count, and whose progress and summary go to stderr. A failed
 * decode must exit with 1, name the source, leave any old target untouched or create none, and
 * leave no other file in the folder. A wrong number of arguments exits with 2 and prints the usage
 * line.
 */
#include "core/media/wav_header.h"
#include "media/media_fixture.h"
#include "support/tool_runner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

using test::fileBytes;

class DecodeToolTest : public QObject {
    Q_OBJECT
private slots:
    void decodesToACanonicalWav_data();
    void decodesToACanonicalWav();
    void refusesAnUnreadableSource_data();
    void refusesAnUnreadableSource();
    void wrongArgumentCountIsAUsageError_data();
    void wrongArgumentCountIsAUsageError();
};

void DecodeToolTest::decodesToACanonicalWav_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rateHz");
    QTest::newRow("mp3 stereo 44100") << "tone.mp3" << 2 << 44100;
    QTest::newRow("mp3 mono 22050") << "tone22.mp3" << 1 << 22050;
    QTest::newRow("wav mono 8000") << "tone.wav" << 1 << 8000;
}

void DecodeToolTest::decodesToACanonicalWav()
{
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(int, rateHz);
    QTemporaryDir dir;
    test::ToneSpec tone;
    tone.channels = channels;
    tone.sampleRateHz = rateHz;
    tone.durationMs = 1500;
    const QString source = dir.filePath(name);
    QVERIFY(test::writeTone(source, tone));
    const QString target = dir.filePath(QStringLiteral("out.wav"));

    const test::ToolRun run = test::runTool({"decode", source, target});
    QCOMPARE(run.exitCode, 0);
    const QByteArray bytes = fileBytes(target);
    const auto header = WavHeader::parse(bytes);
    QVERIFY(header);
    QCOMPARE(header->format, (PcmFormat{rateHz, channels, 16}));
    // The header's data size must cover exactly the bytes after the header.
    QCOMPARE(qsizetype(header->dataBytes), bytes.size() - WavHeader::SizeBytes);
    // The MP3s carry their encoder delay and padding, so the count is exact for them too.
    const qint64 frames = qint64(rateHz) * tone.durationMs / 1000;
    // For the stereo row, 44100 × 1500 / 1000 = 66150 frames, × 2 channels × 2 bytes = 264600 data
    // bytes.
    QCOMPARE(qint64(header->dataBytes), frames * channels * 2);

    // Progress climbs to 100% on stderr, then a summary with the figures.
    QVERIFY2(run.err.count('%') >= 2, run.err.constData());
    QVERIFY(run.err.contains("100%"));
    // For the stereo row, the summary must read "66150 sample frames".
    QVERIFY(run.err.contains(QByteArray::number(frames) + " sample frames"));
    QVERIFY(run.err.contains(QByteArray::number(rateHz) + " Hz"));
    QVERIFY(run.out.isEmpty());
}

void DecodeToolTest::refusesAnUnreadableSource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: the file does not exist
    QTest::addColumn<QByteArray>("oldTarget"); // null: no target before the run

    const QByteArray text = QByteArray("Lesson 1. Good morning.\n").repeated(60);
    QTest::newRow("missing file") << "missing.mp3" << QByteArray() << QByteArray();
    QTest::newRow("text renamed .mp3") << "text.mp3" << text << QByteArray();
    // An empty but non-null array, so the file is created with zero length, unlike the null array
    // of the missing-file row.
    QTest::newRow("zero-length file") << "empty.mp3" << QByteArray("") << QByteArray();
    QTest::newRow("text renamed .mp3, target kept") << "text.mp3" << text << QByteArray("an older WAV");
}

void DecodeToolTest::refusesAnUnreadableSource()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, oldTarget);
    QTemporaryDir dir;
    const QString source = dir.filePath(name);
    // A null content leaves the source uncreated.
    if (!content.isNull()) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString target = dir.filePath(QStringLiteral("out.wav"));
    if (!oldTarget.isNull()) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldTarget);
    }

    const test::ToolRun run = test::runTool({"decode", source, target});
    QCOMPARE(run.exitCode, 1);
    // The message names the source.
    QVERIFY2(run.err.contains(source.toUtf8()), run.err.constData());
    // Without an old target none may appear; with one, its bytes must be kept.
    if (oldTarget.isNull())
        QVERIFY(!QFile::exists(target));
    else
        QCOMPARE(fileBytes(target), oldTarget);
    // No temporary file is left beside the target.
    QStringList expected;
    // Only the source and the old target may remain. Hidden is in the filter so that dot-named
    // leftovers are counted too.
    if (!content.isNull())
        expected << name;
    if (!oldTarget.isNull())
        expected << QStringLiteral("out.wav");
    expected.sort();
    // The names are sorted on both sides, so the order files were made in does not matter.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void DecodeToolTest::wrongArgumentCountIsAUsageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{"decode"};
    QTest::newRow("source only") << QStringList{"decode", "a.mp3"};
    // One argument too many is refused like too few.
    QTest::newRow("one too many") << QStringList{"decode", "a.mp3", "a.wav", "b.wav"};
}

void DecodeToolTest::wrongArgumentCountIsAUsageError()
{
    QFETCH(QStringList, arguments);
    const test::ToolRun run = test::runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    // The usage line names the expected SOURCE and TARGET.wav arguments.
    QVERIFY(run.err.contains("usage: lirra-tool decode SOURCE TARGET.wav"));
}

QTEST_GUILESS_MAIN(DecodeToolTest)
#include "decode_tool_test.moc"

/*
 * Runs the tool's silence command on a generated WAV of alternating quiet and tone stretches. It
 * checks the quiet gaps and speech starts the tool reports, then the inputs it refuses. With the
 * default settings every quiet stretch is a gap; raising the shortest allowed gap drops the short
 * pause.
 */
#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "support/tool_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace lirra;

namespace {
// 16 kHz mono: quiet, tone, quiet, tone, quiet, each as long as given.
QByteArray speechLikeWav(const QList<int> &stretchesMs)
{
    QByteArray data;
    qint64 n = 0;
    for (qsizetype s = 0; s < stretchesMs.size(); ++s) {
        // At 16 kHz there are 16 samples per millisecond. n counts samples across all stretches,
        // so the sine wave stays continuous from one tone stretch to the next.
        for (qint64 i = 0; i < qint64(stretchesMs[s]) * 16; ++i, ++n) {
            // Odd-numbered stretches are a 250 Hz tone at amplitude 8000 and even-numbered ones
            // are exact zeros. Each sample is written as two bytes, low byte first.
            const int v = (s % 2) ? int(std::lround(8000 * std::sin(2 * M_PI * 250.0 * double(n) / 16000))) : 0;
            data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        }
    }
    WavHeader header;
    header.format = PcmFormat{16000, 1, 16};
    header.dataBytes = quint32(data.size());
    return header.toBytes() + data;
}
} // namespace

class SilenceToolTest : public QObject {
    Q_OBJECT
private slots:
    void printsGapsAndStarts()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("课 1.wav"));
        // The stretches start at 0, 500, 1500, 2100, 2900, 3200, 3900 and 4300 ms, and the quiet
        // ones give the four gaps below.
        QVERIFY(writeFileAtomically(media, speechLikeWav({500, 1000, 600, 800, 300, 700, 400})));
        const test::ToolRun run = test::runTool({"silence", media});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json.value("threshold_db").toDouble(), -60.0);
        QCOMPARE(json.value("gaps").toArray(),
                 (QJsonArray{QJsonArray{0, 500}, QJsonArray{1500, 2100}, QJsonArray{2900, 3200}, QJsonArray{3900, 4300}}));
        // A start is the end of a gap that is followed by tone. The last gap runs to the end of
        // the file, so it gives no start.
        QCOMPARE(json.value("starts").toArray(), (QJsonArray{500, 2100, 3200}));
        // A longer shortest gap leaves the 300-ms pause out.
        const test::ToolRun strict = test::runTool({"silence", media, "--min-gap-ms", "350", "--margin-db", "20"});
        QCOMPARE(strict.exitCode, 0);
        // With a 350 ms minimum, the 300 ms stretch at 2900 is no longer a gap, so the start at
        // 3200 disappears.
        QCOMPARE(QJsonDocument::fromJson(strict.out).object().value("starts").toArray(), (QJsonArray{500, 2100}));
    }

    void refusesWhatItCannotUse()
    {
        QTemporaryDir dir;
        const test::ToolRun missing = test::runTool({"silence", dir.filePath("none.mp3")});
        QCOMPARE(missing.exitCode, 1);
        // A missing file and an undecodable one both exit with 1 but with different messages. A
        // missing or non-numeric option value exits with 2.
        QVERIFY(missing.err.contains("no such media file"));
        const QString text = dir.filePath("text.mp3");
        QVERIFY(writeFileAtomically(text, QByteArray("not sound at all\n").repeated(50)));
        const test::ToolRun undecodable = test::runTool({"silence", text});
        QCOMPARE(undecodable.exitCode, 1);
        QVERIFY(undecodable.err.contains("cannot decode"));
        QCOMPARE(test::runTool({"silence"}).exitCode, 2);
        QCOMPARE(test::runTool({"silence", text, "--min-gap-ms"}).exitCode, 2);
        QCOMPARE(test::runTool({"silence", text, "--margin-db", "loud"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(SilenceToolTest)
#include "silence_tool_test.moc"

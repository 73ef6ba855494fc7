// A take recorded through the command-string interpreter from SDL's disk driver, fed with known
// PCM, saved as WAV and played back: compared sample for sample.

#include "core/media/wav_header.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mci_tokens.h"
#include "media/sdl/sdl_wave_device.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using namespace lirra::media;

namespace {

// A sawtooth of 16-bit little-endian mono frames with a 100-frame period, rising by 600 from
// -30000, so frame 99 is 29400.
QByteArray tone(int frames)
{
    QByteArray pcm;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16((i % 100) * 600 - 30000);
        pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    return pcm;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SdlWaveDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void recordSaveAndPlayATake()
    {
        QTemporaryDir dir;
        qputenv("SDL_AUDIODRIVER", "disk");
        // Zero delay lets the disk driver deliver the second of input without real-time pacing.
        qputenv("SDL_DISKAUDIODELAY", "0");
        const QByteArray input = tone(11025); // one second, 16-bit mono
        const QString in = dir.filePath(QStringLiteral("in.raw"));
        const QString out = dir.filePath(QStringLiteral("out.raw"));
        {
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(input);
        }
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));

        // The first member of the brace list is a factory returning a fresh SdlWaveDevice; the
        // second is left null.
        MciInterpreter mci({[] { return std::make_unique<SdlWaveDevice>(); }, nullptr},
                           dir.path());
        // Sends a status query for one item on the capture alias and returns the interpreter's
        // text answer.
        auto status = [&](const QString &item) {
            QString answer;
            mci.mciSendString("status capture " + item, &answer);
            return answer;
        };
        QCOMPARE(mci.mciSendString("open new type waveaudio alias capture", nullptr), 0u);
        // Alignment 2 and 22050 bytes per second agree with 16-bit mono at 11025 Hz: 2 bytes times
        // 11025.
        QCOMPARE(mci.mciSendString("set capture alignment 2 bitspersample 16 samplespersec 11025 "
                                   "channels 1 bytespersec 22050",
                                   nullptr),
                 0u);
        // Byte time format makes position and length directly comparable with input.size().
        QCOMPARE(mci.mciSendString("set capture time format bytes", nullptr), 0u);
        QCOMPARE(mci.mciSendString("record capture", nullptr), 0u);
        // Recording runs on past the input, so the wait is for at least its 22050 bytes.
        QTRY_VERIFY_WITH_TIMEOUT(status("position").toLongLong() >= input.size(), 10000);
        QCOMPARE(mci.mciSendString("stop capture", nullptr), 0u);
        QCOMPARE(status("mode"), "stopped");

        // A non-ASCII name containing a space checks that quoteMciWord keeps the path a single
        // word of the save command.
        const QString saved = dir.filePath(QStringLiteral("录音 take.wav"));
        QCOMPARE(mci.mciSendString("save capture " + quoteMciWord(saved), nullptr), 0u);
        const QByteArray wav = readFile(saved);
        const auto header = WavHeader::parse(wav);
        QVERIFY(header);
        QCOMPARE(header->format, (PcmFormat{11025, 1, 16}));
        // The header's data size must equal the take's length in bytes reported by status.
        QCOMPARE(qint64(header->dataBytes), status("length").toLongLong());
        // 44 is the canonical WAV header size, so the file must hold the header and the data and
        // nothing else.
        QCOMPARE(wav.size(), 44 + qsizetype(header->dataBytes));
        QCOMPARE(wav.mid(44, input.size()), input);

        QCOMPARE(mci.mciSendString("play capture from 0", nullptr), 0u);
        // Playback from 0 must run to the end: mode returns to stopped with position equal to
        // length.
        QTRY_COMPARE_WITH_TIMEOUT(status("mode"), QStringLiteral("stopped"), 10000);
        QCOMPARE(status("position"), status("length"));
        QCOMPARE(mci.mciSendString("close all", nullptr), 0u);
        // The played data lands in the output file among the device's silence, so containment is
        // checked rather than equality.
        QVERIFY(readFile(out).contains(wav.mid(44)));
    }
};

QTEST_GUILESS_MAIN(SdlWaveDeviceTest)
#include "sdl_wave_device_test.moc"

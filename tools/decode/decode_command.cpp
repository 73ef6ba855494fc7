/*
 * Implements the "decode" command with the players' own MP3 decoder. decodeAsThePlayersDo drives
 * that asynchronous decoder to completion inside a local event loop and reports success as an
 * empty lastError; the silence command uses it as well. runDecode decodes, reads the target's WAV
 * header back and prints the format and frame count to stderr. Exit code 2 means bad usage and 1
 * means a failure.
 */
#include "media_module.h"

#include "core/media/wav_header.h"
#include "startup/decoder_factory.h"
#include "tool_output.h"

#include <QEventLoop>
#include <QFile>

namespace lirra::tool {

bool decodeAsThePlayersDo(const QString &source, const QString &target, bool showProgress, QString *error)
{
    const std::unique_ptr<Mp3Decoder> decoder = DecoderFactory().createMp3Decoder();
    QEventLoop loop;
    if (showProgress) {
        // The decoder is the connection's context, so the handler goes away with it. The leading
        // \r redraws the percentage on one line, padded to width 3.
        QObject::connect(decoder.get(), &Mp3Decoder::mp3_progress, decoder.get(), [](double fraction) {
            printError(QStringLiteral("\r%1%").arg(qRound(fraction * 100), 3));
        });
    }
    QObject::connect(decoder.get(), &Mp3Decoder::mp3_done, &loop, &QEventLoop::quit);
    decoder->mp3_open(source, target);
    decoder->mp3_start();
    // Blocks until mp3_done quits the loop. The function returns only once decoding has finished
    // or failed.
    loop.exec();
    *error = decoder->lastError();
    return error->isEmpty();
}

int runDecode(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        printError(QStringLiteral("usage: lirra-tool decode SOURCE TARGET.wav\n"));
        return 2;
    }
    const QString &source = arguments[0];
    const QString &target = arguments[1];
    QString error;
    if (!decodeAsThePlayersDo(source, target, true, &error)) {
        printError(QStringLiteral("\n%1\n").arg(error));
        return 1;
    }
    QFile wav(target);
    // The header is nullopt when the file cannot be opened or its first WavHeader::SizeBytes bytes
    // do not parse.
    const auto header = wav.open(QIODevice::ReadOnly) ? WavHeader::parse(wav.read(WavHeader::SizeBytes))
                                                       : std::nullopt;
    if (!header) {
        printError(QStringLiteral("\n%1: the decoded file cannot be read back\n").arg(target));
        return 1;
    }
    // Two bytes per sample per channel: stereo data of 176,400 bytes gives 44,100 frames. Zero
    // channels prints 0 rather than dividing by zero.
    const int frameBytes = header->format.channels * 2;
    printError(QStringLiteral("\n%1: %2 Hz, %3 channel(s), %4 sample frames\n")
                   .arg(target)
                   .arg(header->format.sampleRateHz)
                   .arg(header->format.channels)
                   .arg(frameBytes > 0 ? qint64(header->dataBytes) / frameBytes : 0));
    return 0;
}

} // namespace lirra::tool

// lirra-tool silence: the pauses of a media file, found in its decoded copy.

#include "media_module.h"

#include "core/media/silence_finder.h"
#include "json_writer.h"
#include "tool_output.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace lirra::tool {

namespace {

// Prints the usage line and returns exit code 2, the code for bad arguments.
int usage()
{
    printError(QStringLiteral("usage: lirra-tool silence MEDIA [--min-gap-ms N] [--margin-db D]\n"));
    return 2;
}

} // namespace

int runSilence(const QStringList &arguments)
{
    // MEDIA comes first, then option/value pairs, so the count must be odd: "a.mp3 --min-gap-ms
    // 300" has 3.
    if (arguments.isEmpty() || arguments.size() % 2 != 1)
        return usage();
    SilenceOptions options;
    // An unknown option leaves ok false and ends in usage. A repeated option keeps its last value.
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        bool ok = false;
        if (arguments[i] == QLatin1String("--min-gap-ms")) {
            options.minGapMs = arguments[i + 1].toLongLong(&ok);
            // Gaps shorter than 10 ms are refused, and the margin must lie between 0 and 60 dB
            // inclusive.
            ok = ok && options.minGapMs >= 10;
        } else if (arguments[i] == QLatin1String("--margin-db")) {
            options.marginDb = arguments[i + 1].toDouble(&ok);
            ok = ok && options.marginDb >= 0 && options.marginDb <= 60;
        }
        if (!ok)
            return usage();
    }
    const QString &source = arguments[0];
    if (!QFileInfo(source).isFile()) {
        printError(QStringLiteral("%1: no such media file\n").arg(source));
        return 1;
    }
    // The scratch folder, with the decoded WAV in it, is deleted when this function returns on any
    // path.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        printError(QStringLiteral("cannot make a scratch folder: %1\n").arg(scratch.errorString()));
        return 1;
    }
    const QString wav = scratch.filePath(QStringLiteral("silence.wav"));
    QString error;
    if (!decodeAsThePlayersDo(source, wav, false, &error)) {
        printError(QStringLiteral("%1: cannot decode: %2\n").arg(source, error));
        return 1;
    }
    WavSampleView view;
    if (!view.open(wav, &error)) {
        printError(QStringLiteral("%1\n").arg(error));
        return 1;
    }
    const SilenceReport report = findSilences(view, options);
    view.close();
    if (!report.error.isEmpty()) {
        printError(QStringLiteral("%1: %2\n").arg(source, report.error));
        return 1;
    }
    QStringList gaps;
    for (const SilenceGap &gap : report.gaps)
        gaps << jsonNumberArray(QList<qint64>{gap.startMs, gap.endMs});
    JsonObject out;
    // The threshold is written with one decimal place.
    out.add(QStringLiteral("threshold_db"), QString::number(report.thresholdDb, 'f', 1));
    out.add(QStringLiteral("gaps"), jsonArray(gaps));
    out.add(QStringLiteral("starts"), jsonNumberArray(report.speechStartsMs));
    printOut(out.render() + QLatin1Char('\n'));
    return 0;
}

} // namespace lirra::tool

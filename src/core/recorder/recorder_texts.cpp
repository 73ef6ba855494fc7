/*
 * Builds and reads the recorder's texts. Every date and time passes through one format, so the
 * proposed and the automatic take names both start from timeName and differ only in the characters
 * they substitute. The settings parsers share parseBounded and give nullopt so the caller can use
 * its default. The status translation rewrites the device's English text through an ordered list
 * of patterns.
 */
#include "core/recorder/recorder_texts.h"

#include "core/recorder/mci_interpreter.h"
#include <QRegularExpression>

#include <QFileInfo>

namespace lirra {

namespace {
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr int MaxTimeTextLength = 64;

QString timeName(const QDateTime &start, const QDateTime &stop)
{
    return QStringLiteral("Radio_from_") + recorderTimeText(start) + QStringLiteral("_to_")
           + recorderTimeText(stop);
}

const QString WaveExtension = QStringLiteral(".wav");

// Parsing as a 64-bit number lets text beyond the int range fail the bounds test instead of
// wrapping.
std::optional<int> parseBounded(const QString &text, int lowest, int highest)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return int(value);
}
} // namespace

QString recorderTimeText(const QDateTime &time)
{
    return time.toString(TimeFormat);
}

QDateTime parseRecorderTime(const QString &text)
{
    const QString t = text.trimmed();
    // An empty or overlong text is refused at once; the form with seconds is tried before the one
    // without.
    if (t.isEmpty() || t.size() > MaxTimeTextLength)
        return {};
    QDateTime parsed = QDateTime::fromString(t, TimeFormat);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    return parsed;
}

QString manualSaveProposal(const QString &midiFile, const QDateTime &start, const QDateTime &stop)
{
    if (!midiFile.isEmpty()) {
        const QFileInfo info(midiFile);
        const QString suffix = info.suffix();
        // For "song.mid" the suffix "mid" leaves 8 - 3 - 1 = 4 characters, "song", so the proposal
        // is "song.wav".
        QString proposal = suffix.isEmpty() ? midiFile
                                            : midiFile.left(midiFile.size() - suffix.size() - 1);
        proposal += WaveExtension;
        // A MIDI name already ending in ".wav" would give itself back; the time name is used
        // instead.
        if (proposal != midiFile)
            return proposal;
    }
    QString name = timeName(start, stop);
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + WaveExtension;
}

QString withWaveExtension(const QString &fileName)
{
    return fileName.endsWith(WaveExtension, Qt::CaseInsensitive) ? fileName : fileName + WaveExtension;
}

QString automaticSaveName(const QDateTime &start, const QDateTime &stop)
{
    QString name = timeName(start, stop);
    // A time 08:30:00 becomes 08.30.00.
    name.replace(QLatin1Char(':'), QLatin1Char('.'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + WaveExtension;
}

std::optional<int> parseCaptureRate(const QString &text)
{
    return parseBounded(text, MciInterpreter::MinRateHz, MciInterpreter::MaxRateHz);
}

std::optional<int> parseCaptureChannels(const QString &text)
{
    return parseBounded(text, 1, 2);
}

std::optional<int> parseCaptureBits(const QString &text)
{
    const std::optional<int> bits = parseBounded(text, 8, 16);
    // Only the two depths a take may use pass.
    if (bits == 8 || bits == 16)
        return bits;
    return std::nullopt;
}

bool parseAutomaticSave(const QString &text)
{
    return text.trimmed().compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0;
}

QString recorderStatusInChinese(const QString &statusText)
{
    struct Rule {
        QRegularExpression pattern;
        QString replacement;
    };
    // The rules apply in this order. For "Mono -  16 bits -  22050 samples per second", the Mono
    // rule leaves "单声道 - 16 bits -  22050 …", the bits rule gives "16 位 - " and the rate rule
    // gives "22050 Hz". The multiline option lets ^ match at each line start, so every line of the
    // status is translated and its breaks stay.
    static const Rule rules[] = {
        {QRegularExpression(QStringLiteral("Length recording +(-?[0-9.e+]+) s \\( *(-?[0-9.e+]+) bytes\\)")),
         QStringLiteral("录音长度 \\1 秒（\\2 字节）")},
        {QRegularExpression(QStringLiteral("^Mono - +"), QRegularExpression::MultilineOption), QStringLiteral("单声道 - ")},
        {QRegularExpression(QStringLiteral("^Stereo - +"), QRegularExpression::MultilineOption), QStringLiteral("立体声 - ")},
        {QRegularExpression(QStringLiteral("^ +(?=-?[0-9]+ bits)"), QRegularExpression::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral("(-?[0-9]+) bits - +")), QStringLiteral("\\1 位 - ")},
        {QRegularExpression(QStringLiteral("(-?[0-9]+) samples per second ?")), QStringLiteral("\\1 Hz")},
        {QRegularExpression(QStringLiteral("Programmed recording \\(automatic save\\)")), QStringLiteral("定时录音（自动保存）")},
        {QRegularExpression(QStringLiteral("Programmed recording \\(manual save\\)")), QStringLiteral("定时录音（手动保存）")},
        {QRegularExpression(QStringLiteral("Start time: +")), QStringLiteral("开始时间：")},
        {QRegularExpression(QStringLiteral("Stop time: +")), QStringLiteral("结束时间：")},
    };
    QString text = statusText;
    for (const Rule &rule : rules)
        text.replace(rule.pattern, rule.replacement);
    return text;
}

} // namespace lirra

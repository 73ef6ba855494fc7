/*
 * Reads LRC and SRT files into cues and writes cues back out. readSubtitleFile checks the
 * extension, existence and size, reads the bytes, decodes them with decodeSubtitleText, then
 * parseSubtitles splits lines and hands them to parseLrc or parseSrt, which share parseTime and
 * cleanedText. Each refusal is a Chinese message set through fail and, where a line is known,
 * prefixed by atLine. writeSubtitles goes the other way, formatting times with srtTime or lrcTime.
 */
#include "core/subtitles/subtitle_file.h"

#include "core/common/atomic_file.h"
#include "core/common/code_page.h"
#include "core/common/time_caption.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace lirra {

namespace {

// Every written line ends in CR LF, whichever format.
const QString LineEnd = QStringLiteral("\r\n");

QString atLine(int line, const QString &what)
{
    return QStringLiteral("第 %1 行：%2").arg(line).arg(what);
}

// Sets *error only when a pointer is given and returns false; callers use it in a comma expression
// to store the message and return nullopt in one statement.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// 1-based line of the character at `offset`.
int lineOfOffset(QStringView text, qsizetype offset)
{
    return int(text.left(offset).count(QLatin1Char('\n'))) + 1;
}

QStringList splitLines(const QString &text)
{
    // Splitting on LF and then dropping one trailing CR gives the same lines for CR LF and LF
    // files; a CR elsewhere stays in its line.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// The value of 1 to maxDigits decimal digits and nothing else.
std::optional<qint64> digits(QStringView text, int maxDigits)
{
    // Text longer than maxDigits is refused before digitsValue sees it, which keeps every parsed
    // number within a fixed number of digits.
    if (text.size() > maxDigits)
        return std::nullopt;
    return digitsValue(text);
}

// Milliseconds of a decimal fraction of a second of 1 to 3 digits ("5" and "50" are 500 ms).
std::optional<qint64> fractionMs(QStringView text)
{
    const auto value = digits(text, 3);
    if (!value)
        return std::nullopt;
    // Indexed by digit count, so "5" gives 5 × 100 = 500, "50" gives 50 × 10 = 500 and "123" gives
    // 123.
    static const int scale[] = {0, 100, 10, 1};
    return *value * scale[text.size()];
}

// Negative is kept apart from Unreadable so that the message can say the time is negative.
enum class TimeProblem { None, Unreadable, Negative };

// "[h…:]mm:ss[,.]fff" (SRT) or "mm:ss[.:]ff" (LRC, minutes of any length). Hours of any length.
TimeProblem parseTime(QStringView text, bool lrc, qint64 *ms)
{
    text = text.trimmed();
    // Checked after trimming but before splitting, so "-00:01.00" is reported as negative instead
    // of as unreadable.
    if (text.startsWith(QLatin1Char('-')))
        return TimeProblem::Negative;
    const QList<QStringView> parts = text.split(QLatin1Char(':'));
    qint64 hours = 0, minutes = 0;
    QStringView secondsPart;
    // Starts at 0 so a time without a fraction gets 0 ms; a fraction that fails to parse turns it
    // into nullopt, which the check after the seconds refuses.
    std::optional<qint64> fraction = 0;
    if (lrc) {
        // mm:ss, mm:ss.ff or the variant mm:ss:ff.
        if (parts.size() < 2 || parts.size() > 3)
            return TimeProblem::Unreadable;
        // LRC minutes may have up to 9 digits and are not capped at 60: "75:30.5" is 75 min 30.5
        // s, 4530500 ms.
        const auto m = digits(parts[0], 9);
        if (!m)
            return TimeProblem::Unreadable;
        minutes = *m;
        secondsPart = parts[1];
        // With three parts the third is the fraction (mm:ss:ff); otherwise a dot inside the
        // seconds part separates it.
        if (parts.size() == 3) {
            fraction = fractionMs(parts[2]);
        } else if (const qsizetype dot = secondsPart.indexOf(QLatin1Char('.')); dot >= 0) {
            fraction = fractionMs(secondsPart.mid(dot + 1));
            secondsPart = secondsPart.left(dot);
        }
    } else {
        if (parts.size() < 2 || parts.size() > 3)
            return TimeProblem::Unreadable;
        // m is the index of the minutes: 0 for mm:ss, 1 for h:mm:ss.
        const qsizetype m = parts.size() - 2;
        if (parts.size() == 3) {
            const auto h = digits(parts[0], 9);
            if (!h)
                return TimeProblem::Unreadable;
            hours = *h;
        }
        // Minutes must be two digits below 60 only when hours precede them; "mm:ss" alone takes up
        // to 9 digits of minutes.
        const auto mm = digits(parts[m], parts.size() == 3 ? 2 : 9);
        if (!mm || (parts.size() == 3 && *mm >= 60))
            return TimeProblem::Unreadable;
        minutes = *mm;
        secondsPart = parts[m + 1];
        // A comma is looked for first, then a dot, so both "01,500" and "01.500" give 1500 ms.
        qsizetype mark = secondsPart.indexOf(QLatin1Char(','));
        if (mark < 0)
            mark = secondsPart.indexOf(QLatin1Char('.'));
        if (mark >= 0) {
            fraction = fractionMs(secondsPart.mid(mark + 1));
            secondsPart = secondsPart.left(mark);
        }
    }
    // Seconds are 1 or 2 digits below 60 in both formats. For "01:02:03,4": ((1 × 60 + 2) × 60 +
    // 3) × 1000 + 400 = 3723400 ms.
    const auto seconds = digits(secondsPart, 2);
    if (!seconds || *seconds >= 60 || !fraction)
        return TimeProblem::Unreadable;
    *ms = ((hours * 60 + minutes) * 60 + *seconds) * 1000 + *fraction;
    return TimeProblem::None;
}

// Quotes the time as it was passed in, so the user sees the text they wrote.
QString timeProblemText(int line, QStringView time, TimeProblem problem)
{
    return atLine(line, problem == TimeProblem::Negative
                            ? QStringLiteral("时间“%1”是负的。").arg(time)
                            : QStringLiteral("时间“%1”无法识别。").arg(time));
}

// A text line without the formatting people put into subtitles: HTML-like style tags, ASS
// override blocks and LRC word stamps.
QString cleanedText(QString line)
{
    // Compiled once and case-insensitive. It removes opening and closing i, b, u, s and font tags
    // with any attributes, "{\…}" blocks and "<m:ss.xx>" word stamps; other angle-bracket text
    // stays. "<i>Hi</i> {\an8}there" becomes "Hi there".
    static const QRegularExpression tags(
        QStringLiteral(R"(</?(?:i|b|u|s|font)(?:\s[^>]*)?>|\{\\[^}]*\}|<\d+:\d{1,2}(?:[.:]\d{1,3})?>)"),
        QRegularExpression::CaseInsensitiveOption);
    line.remove(tags);
    return line.trimmed();
}

void appendLine(QString *text, const QString &line)
{
    // Empty lines are never added, so cue text holds no empty lines, as SubtitleCue requires.
    if (line.isEmpty())
        return;
    if (!text->isEmpty())
        *text += QLatin1Char('\n');
    *text += line;
}

std::optional<QList<SubtitleCue>> parseLrc(const QStringList &lines, QString *error)
{
    // A tag name starting with a letter or '#' followed by a colon, as in "[ar:…]" or
    // "[offset:+500]".
    static const QRegularExpression metadata(QStringLiteral(R"(^\s*([A-Za-z#][A-Za-z0-9#_-]*)\s*:(.*)$)"));
    QList<SubtitleCue> cues;
    // Lets an unstamped text line continue every cue of the stamped line above it; -1 means there
    // is nothing to continue.
    qsizetype firstOfLine = -1; // the cues of the last stamped line, for unstamped further lines
    qint64 offsetMs = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const int lineNumber = int(l + 1);
        QStringView rest = QStringView(lines[l]).trimmed();
        QList<qint64> stamps;
        bool tagged = false;
        // A line may carry several leading tags; "[00:05.00][00:40.00]Hello" yields two cues with
        // the same text.
        while (rest.startsWith(QLatin1Char('['))) {
            const qsizetype close = rest.indexOf(QLatin1Char(']'));
            if (close < 0)
                break;
            const QStringView tag = rest.mid(1, close - 1);
            const QStringView trimmedTag = tag.trimmed();
            // A tag counts as a time when it starts with a digit or '-' and holds a colon; letting
            // '-' in means a negative stamp refuses the whole file with its own message.
            if (!trimmedTag.isEmpty() && (trimmedTag[0].isDigit() || trimmedTag[0] == QLatin1Char('-'))
                && trimmedTag.contains(QLatin1Char(':'))) {
                qint64 ms = 0;
                const TimeProblem problem = parseTime(trimmedTag, true, &ms);
                if (problem != TimeProblem::None)
                    return fail(error, timeProblemText(lineNumber, tag, problem)), std::nullopt;
                stamps.append(ms);
            } else if (const auto m = metadata.match(tag); m.hasMatch()) {
                // Only the offset is used; any other metadata tag is consumed and its value
                // ignored. A leading '+' is dropped before the number is converted.
                if (m.captured(1).compare(QLatin1String("offset"), Qt::CaseInsensitive) == 0) {
                    bool ok = false;
                    const QString value = m.captured(2).trimmed();
                    const qint64 offset = value.startsWith(QLatin1Char('+')) ? value.mid(1).toLongLong(&ok)
                                                                             : value.toLongLong(&ok);
                    if (!ok)
                        return fail(error, atLine(lineNumber, QStringLiteral("时间偏移“%1”无法识别。").arg(value))),
                               std::nullopt;
                    // A later offset tag replaces an earlier one, and the one left at the end is
                    // applied to every cue of the file.
                    offsetMs = offset;
                }
            } else {
                break; // "[" that opens no tag: it is text
            }
            tagged = true;
            // Moves past the closing bracket, so the next tag or the text follows.
            rest = rest.mid(close + 1);
        }
        const QString text = cleanedText(rest.toString());
        // All cues of this line start here, so continuation lines reach every one of them.
        if (!stamps.isEmpty()) {
            firstOfLine = cues.size();
            for (qint64 ms : stamps)
                cues.append({ms, -1, text, lineNumber});
        } else if (tagged || text.isEmpty()) {
            firstOfLine = -1;
        } else if (firstOfLine >= 0) {
            for (qsizetype c = firstOfLine; c < cues.size(); ++c)
                appendLine(&cues[c].text, text);
        }
        // Text before any stamp has no time: it is left out.
    }
    // Applied after all lines, so an offset tag at the end still shifts earlier cues. With offset
    // 500, a stamp at 1000 ms starts at 500 ms; any start that would fall below zero starts at 0.
    for (SubtitleCue &cue : cues)
        cue.startMs = std::max<qint64>(0, cue.startMs - offsetMs);
    return cues;
}

bool isIndexLine(QStringView line)
{
    // A trimmed line of 1 to 9 digits and nothing else.
    return digits(line.trimmed(), 9).has_value();
}

bool isTimingLine(QStringView line)
{
    // Any line containing the arrow counts as a timing line, even one with other text.
    return line.contains(QLatin1String("-->"));
}

std::optional<QList<SubtitleCue>> parseSrt(const QStringList &lines, QString *error)
{
    QList<SubtitleCue> cues;
    // Looks ahead past blank lines, so "12", then a blank line, then a timing line still marks 12
    // as the cue number.
    const auto nextNonBlankIsTiming = [&](qsizetype from) {
        for (qsizetype l = from; l < lines.size(); ++l) {
            if (!lines[l].trimmed().isEmpty())
                return isTimingLine(lines[l]);
        }
        return false;
    };
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const int lineNumber = int(l + 1);
        const QString line = lines[l].trimmed();
        if (line.isEmpty())
            continue;
        if (isTimingLine(line)) {
            const qsizetype arrow = line.indexOf(QLatin1String("-->"));
            const QStringView startText = QStringView(line).left(arrow).trimmed();
            // For "00:00:01,000 --> 00:00:02,500 X1:40" the end text becomes "00:00:02,500";
            // anything after the first space is dropped.
            QStringView endText = QStringView(line).mid(arrow + 3).trimmed();
            // Position settings may follow the end time.
            if (const qsizetype space = endText.indexOf(QLatin1Char(' ')); space >= 0)
                endText = endText.left(space);
            qint64 startMs = 0, endMs = 0;
            TimeProblem problem = parseTime(startText, false, &startMs);
            if (problem != TimeProblem::None)
                return fail(error, timeProblemText(lineNumber, startText, problem)), std::nullopt;
            problem = parseTime(endText, false, &endMs);
            if (problem != TimeProblem::None)
                return fail(error, timeProblemText(lineNumber, endText, problem)), std::nullopt;
            // An end before the start is raised to the start; the text stays empty until the lines
            // that follow fill it.
            cues.append({startMs, std::max(startMs, endMs), QString(), lineNumber});
            continue;
        }
        // A number just before a time is the next cue's number (also when the blank line before
        // it is missing); numbers are not checked, gaps in them mean nothing.
        if (isIndexLine(line) && nextNonBlankIsTiming(l + 1))
            continue;
        // Text before the first timing line refuses the file, unless it is a number that comes
        // right before a timing line.
        if (cues.isEmpty())
            return fail(error, atLine(lineNumber, QStringLiteral("这里应是字幕的时间，如“00:00:01,000 --> 00:00:02,500”。"))),
                   std::nullopt;
        // Text, also after a blank line inside a cue: it belongs to the last cue.
        appendLine(&cues.last().text, cleanedText(line));
    }
    return cues;
}

} // namespace

std::optional<SubtitleFormat> subtitleFormatOfPath(const QString &path)
{
    // The extension is lowercased, so "Movie.SRT" is SRT.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("lrc"))
        return SubtitleFormat::Lrc;
    if (suffix == QLatin1String("srt"))
        return SubtitleFormat::Srt;
    return std::nullopt;
}

std::optional<QString> decodeSubtitleText(const QByteArray &bytes, QString *error)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes.mid(3));
        if (utf8.hasError()) {
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            return fail(error, atLine(lineOfOffset(text, std::max<qsizetype>(0, bad)),
                                      QStringLiteral("文件声明为 UTF-8，但这一行不是 UTF-8 文本。"))),
                   std::nullopt;
        }
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 of either byte order is chosen by its BOM and decoded without an error check.
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        text = utf16(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError()) {
            bool known = false;
            text = decodeCodePage(bytes, "GB18030", &known);
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            if (!known || bad >= 0)
                return fail(error, atLine(known ? lineOfOffset(text, bad) : 1,
                                          QStringLiteral("既不是 UTF-8 也不是 GB18030 文本。"))),
                       std::nullopt;
        }
    }
    // Runs after every decoding path: any code below 0x20 other than tab, LF, CR and form feed, or
    // DEL, refuses the text at its line, so a binary file is not parsed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') || c == 0x7f)
            return fail(error, atLine(lineOfOffset(text, i), QStringLiteral("含有控制字符，这不是字幕文本文件。"))),
                   std::nullopt;
    }
    return text;
}

std::optional<QList<SubtitleCue>> parseSubtitles(const QString &text, SubtitleFormat format, QString *error)
{
    // Text that is empty or only whitespace is refused before any parsing.
    if (text.trimmed().isEmpty())
        return fail(error, QStringLiteral("字幕文件是空的。")), std::nullopt;
    const QStringList lines = splitLines(text);
    std::optional<QList<SubtitleCue>> cues = format == SubtitleFormat::Lrc ? parseLrc(lines, error) : parseSrt(lines, error);
    if (!cues)
        return std::nullopt;
    // Parsing can succeed with no cues, for example an LRC of only metadata; that case is refused
    // here with a message for its format.
    if (cues->isEmpty())
        return fail(error, format == SubtitleFormat::Lrc ? QStringLiteral("文件中没有带时间标签的歌词行。")
                                                         : QStringLiteral("文件中没有字幕。")),
               std::nullopt;
    // Stable, so cues with the same start keep file order; LRC lines with several stamps commonly
    // put cues out of order.
    std::stable_sort(cues->begin(), cues->end(),
                     [](const SubtitleCue &a, const SubtitleCue &b) { return a.startMs < b.startMs; });
    return cues;
}

std::optional<QList<SubtitleCue>> readSubtitleFile(const QString &path, QString *error)
{
    const std::optional<SubtitleFormat> format = subtitleFormatOfPath(path);
    if (!format)
        return fail(error, QStringLiteral("只能读取 .lrc 和 .srt 文件：%1").arg(path)), std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, QStringLiteral("文件不存在：%1").arg(path)), std::nullopt;
    // The size is checked from file info before anything is read; the shift turns the limit into
    // whole MB for the message, 16 here.
    if (info.size() > MaxSubtitleFileBytes)
        return fail(error, QStringLiteral("文件太大（超过 %1 MB），不像字幕文件：%2")
                               .arg(MaxSubtitleFileBytes >> 20)
                               .arg(path)),
               std::nullopt;
    QByteArray bytes;
    QString why;
    if (!readWholeFile(path, &bytes, &why, MaxSubtitleFileBytes))
        return fail(error, QStringLiteral("无法读取 %1：%2").arg(path, why)), std::nullopt;
    const std::optional<QString> text = decodeSubtitleText(bytes, &why);
    // why is reused: after a decode failure cues stays nullopt and why keeps the decode message,
    // which is then prefixed with the file name.
    std::optional<QList<SubtitleCue>> cues = text ? parseSubtitles(*text, *format, &why) : std::nullopt;
    if (!cues)
        return fail(error, QStringLiteral("%1：%2").arg(QFileInfo(path).fileName(), why)), std::nullopt;
    return cues;
}

namespace {

QString pad(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString srtTime(qint64 ms)
{
    // Negative times are written as zero. Hours do not wrap, so 3723400 ms is "01:02:03,400" and
    // 100 h or more takes more digits.
    ms = std::max<qint64>(0, ms);
    return pad(ms / 3600000, 2) + QLatin1Char(':') + pad(ms / 60000 % 60, 2) + QLatin1Char(':')
           + pad(ms / 1000 % 60, 2) + QLatin1Char(',') + pad(ms % 1000, 3);
}

QString lrcTime(qint64 ms)
{
    // Rounds to the nearest hundredth: 1235 ms gives 124, written "[00:01.24]". Minutes do not
    // wrap at 60, so 3723400 ms gives 372340 hundredths, "[62:03.40]".
    const qint64 hundredths = (std::max<qint64>(0, ms) + 5) / 10;
    return QLatin1Char('[') + pad(hundredths / 6000, 2) + QLatin1Char(':') + pad(hundredths / 100 % 60, 2)
           + QLatin1Char('.') + pad(hundredths % 100, 2) + QLatin1Char(']');
}

QStringList textLines(const QString &text)
{
    // Lines are trimmed and blank ones dropped, so no empty line is written into a cue.
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

} // namespace

QByteArray writeSubtitles(const QList<SubtitleCue> &cues, SubtitleFormat format)
{
    QString out;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        const SubtitleCue &cue = cues[i];
        const QStringList lines = textLines(cue.text);
        if (format == SubtitleFormat::Lrc) {
            // The stamp goes before the first line, or before nothing when the text is empty;
            // further lines are written unstamped, and parseLrc joins them back to this cue when
            // the file is read again.
            out += lrcTime(cue.startMs) + lines.value(0) + LineEnd;
            for (qsizetype l = 1; l < lines.size(); ++l)
                out += lines[l] + LineEnd;
        } else {
            // SRT numbers run from 1 in list order, whatever line the cues came from.
            out += QString::number(i + 1) + LineEnd;
            // An end of -1 or one before the start is written as the start.
            out += srtTime(cue.startMs) + QStringLiteral(" --> ") + srtTime(std::max(cue.startMs, cue.endMs)) + LineEnd;
            for (const QString &line : lines)
                out += line + LineEnd;
            out += LineEnd;
        }
    }
    // A UTF-8 BOM is always written, which decodeSubtitleText recognises and drops.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace lirra

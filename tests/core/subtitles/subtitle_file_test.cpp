/*
 * Tests reading and writing subtitle files in the SRT and LRC formats. Raw bytes first go through
 * decodeSubtitleText, which handles a BOM and a GB18030 fallback, and then through parseSubtitles
 * in the row's format. describe flattens the resulting cues into one string, so each row can state
 * its whole expected result at once. The refusal rows check the exact user-facing error text,
 * including line numbers. readSubtitleFile is checked for size, extension and existence before any
 * content is read. writeSubtitles output is compared byte for byte and read back.
 */
#include "core/subtitles/subtitle_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;

// SubtitleFormat is used as a data column type, so it needs a metatype declaration.
Q_DECLARE_METATYPE(SubtitleFormat)

namespace {
// Each cue becomes start-end:text, joined by " | ". LRC cues carry an end of -1, which shows as
// "--1" in the expected strings.
QString describe(const QList<SubtitleCue> &cues)
{
    QStringList out;
    for (const SubtitleCue &c : cues)
        out << QStringLiteral("%1-%2:%3").arg(c.startMs).arg(c.endMs).arg(c.text);
    return out.join(QLatin1String(" | "));
}
} // namespace

class SubtitleFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsWhatPeopleWrite_data();
    void readsWhatPeopleWrite();
    void refusesWhatHasNoMeaning_data();
    void refusesWhatHasNoMeaning();
    void refusesFilesBeforeReadingThem();
    void writesTheFormatsExactly();
};

void SubtitleFileTest::readsWhatPeopleWrite_data()
{
    QTest::addColumn<SubtitleFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cues");

    // The BOM is skipped and CR LF line ends read the same as LF.
    QTest::newRow("srt, BOM, CR LF")
        << SubtitleFormat::Srt
        << QByteArray("\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello.\r\n\r\n"
                      "2\r\n00:00:03,000 --> 00:00:04,000\r\n\xE4\xBD\xA0\xE5\xA5\xBD\r\n\r\n")
        << QStringLiteral("1000-2500:Hello. | 3000-4000:你好");
    // "01.5" reads as 1500 ms, and the words after the end time are ignored. The cue numbers 7 and
    // 9 are not checked for order. 123 hours is 123 × 3600000 = 442800000 ms.
    QTest::newRow("srt, LF, no blank line, numbering gap, dots, hours over 99")
        << SubtitleFormat::Srt
        << QByteArray("7\n00:00:01.5 --> 00:00:02.000 X1:10 X2:20\nOne\n9\n123:00:00,000 --> 123:00:01,000\nTwo\n")
        << QStringLiteral("1500-2000:One | 442800000-442801000:Two");
    // Cues come out sorted by start time, and markup tags are stripped. The blank line inside the
    // first cue does not end it: "and three" joins its text. "42" right after a time line is text,
    // not a cue number.
    QTest::newRow("srt, tags, multi-line, blank line inside, unsorted, a number as text")
        << SubtitleFormat::Srt
        << QByteArray("1\n00:00:05,000 --> 00:00:06,000\n<i>Line one</i>\n{\\an8}<font color=\"#fff\">line two</font>\n\n"
                      "and three\n\n2\n00:00:01,000 --> 00:00:02,000\n42\n")
        << QStringLiteral("1000-2000:42 | 5000-6000:Line one\nline two\nand three");
    // An end before its start is clamped to the start (4000-4000), and a cue with no text is kept.
    QTest::newRow("srt, empty cue, end before start")
        << SubtitleFormat::Srt << QByteArray("1\n00:00:04,000 --> 00:00:03,000\n\n2\n00:00:05,000 --> 00:00:06,000\nx\n")
        << QStringLiteral("4000-4000: | 5000-6000:x");
    // Metadata tags and the untimed line are dropped. The offset +500 is subtracted from each
    // stamp: 00:12.30 is 12300, giving 11800. A line with two stamps yields two cues. [00:05:50]
    // reads its last field as hundredths: 5500 − 500 = 5000. The word stamp is removed, but "[1]"
    // stays as text. 100 minutes gives 6000000 − 500 = 5999500.
    QTest::newRow("lrc, tags, several stamps, offset, word stamps")
        << SubtitleFormat::Lrc
        << QByteArray("[ti:Song]\r\n[ar:Someone]\r\n[offset:+500]\r\nnot timed\r\n[00:12.30][01:02.3]Chorus <00:13.00>line\r\n"
                      "[00:05:50]Start [1] here\r\n[100:00.00]\r\n")
        << QStringLiteral("5000--1:Start [1] here | 11800--1:Chorus line | 61800--1:Chorus line | 5999500--1:");
    // The negative offset adds time: 1000 becomes 1100. An unstamped line right after a stamped
    // one joins its text, while "stray" after the blank line is dropped.
    QTest::newRow("lrc, unstamped lines continue a line, negative offset")
        << SubtitleFormat::Lrc << QByteArray("[offset:-100]\n[00:01.00]First\nsecond\n\nstray\n[00:02]Next\n")
        << QStringLiteral("1100--1:First\nsecond | 2100--1:Next");
    // These bytes are not valid UTF-8, so they are read as GB18030, including a four-byte
    // sequence; the expected text gives the result.
    QTest::newRow("GB18030") << SubtitleFormat::Lrc << QByteArray("[00:01.00]\xC4\xE3\xBA\xC3 \x81\x30\x81\x30\n")
                             << QStringLiteral("1000--1:你好 \u0080");
}

void SubtitleFileTest::readsWhatPeopleWrite()
{
    QFETCH(SubtitleFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cues);
    QString error;
    const std::optional<QString> text = decodeSubtitleText(bytes, &error);
    QVERIFY2(text, qPrintable(error));
    const auto parsed = parseSubtitles(*text, format, &error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(describe(*parsed), cues);
}

void SubtitleFileTest::refusesWhatHasNoMeaning_data()
{
    QTest::addColumn<SubtitleFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // A BOM followed only by whitespace counts as an empty file.
    QTest::newRow("empty") << SubtitleFormat::Srt << QByteArray("\xEF\xBB\xBF \r\n") << QStringLiteral("字幕文件是空的。");
    // The explicit length keeps the embedded NUL byte, which is reported on the line where it
    // sits.
    QTest::newRow("binary") << SubtitleFormat::Srt << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nab\0c\n", 37)
                            << QStringLiteral("第 3 行：含有控制字符，这不是字幕文本文件。");
    QTest::newRow("neither UTF-8 nor GB18030") << SubtitleFormat::Lrc << QByteArray("[00:01.00]a\n[00:02.00]\xFF\xFF\n")
                                               << QStringLiteral("第 2 行：既不是 UTF-8 也不是 GB18030 文本。");
    // Once a BOM declares UTF-8, there is no fallback to GB18030; a broken line is an error.
    QTest::newRow("broken UTF-8 after a BOM") << SubtitleFormat::Lrc << QByteArray("\xEF\xBB\xBF[00:01.00]a\n\xC3\n")
                                              << QStringLiteral("第 2 行：文件声明为 UTF-8，但这一行不是 UTF-8 文本。");
    QTest::newRow("negative srt time") << SubtitleFormat::Srt << QByteArray("1\n-00:00:01,000 --> 00:00:02,000\nx\n")
                                       << QStringLiteral("第 2 行：时间“-00:00:01,000”是负的。");
    QTest::newRow("unreadable srt time") << SubtitleFormat::Srt
                                         << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nx\n\n2\n00:61:00,000 --> 00:62:00,000\ny\n")
                                         << QStringLiteral("第 6 行：时间“00:61:00,000”无法识别。");
    // Text before any time line is refused, and the message shows an example of a time line.
    QTest::newRow("srt text before any time") << SubtitleFormat::Srt << QByteArray("Hello\n00:00:01,000 --> 00:00:02,000\n")
                                              << QStringLiteral("第 1 行：这里应是字幕的时间，如“00:00:01,000 --> 00:00:02,500”。");
    QTest::newRow("negative lrc stamp") << SubtitleFormat::Lrc << QByteArray("[ti:x]\n[-00:01.00]a\n")
                                        << QStringLiteral("第 2 行：时间“-00:01.00”是负的。");
    QTest::newRow("unreadable lrc stamp") << SubtitleFormat::Lrc << QByteArray("[00:01.00]a\n[00:75.00]b\n")
                                          << QStringLiteral("第 2 行：时间“00:75.00”无法识别。");
    QTest::newRow("unreadable offset") << SubtitleFormat::Lrc << QByteArray("[offset:soon]\n[00:01.00]a\n")
                                       << QStringLiteral("第 1 行：时间偏移“soon”无法识别。");
    // A file whose lines are all tags or untimed text is refused as a whole, so the message has no
    // line number.
    QTest::newRow("lrc without stamps") << SubtitleFormat::Lrc << QByteArray("[ti:x]\nwords\n")
                                        << QStringLiteral("文件中没有带时间标签的歌词行。");
}

void SubtitleFileTest::refusesWhatHasNoMeaning()
{
    QFETCH(SubtitleFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QString why;
    const std::optional<QString> text = decodeSubtitleText(bytes, &why);
    // If decoding fails, parsing is skipped and why keeps the decoding error.
    const bool parsed = text && parseSubtitles(*text, format, &why);
    QVERIFY(!parsed);
    QCOMPARE(why, error);
}

void SubtitleFileTest::refusesFilesBeforeReadingThem()
{
    QTemporaryDir dir;
    QString error;
    QFile big(dir.filePath(QStringLiteral("big.srt")));
    // resize makes a 100 MB file without writing any content; it must be refused by its size
    // alone.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(100) << 20));
    big.close();
    QVERIFY(!readSubtitleFile(big.fileName(), &error));
    QVERIFY2(error.startsWith(QStringLiteral("文件太大（超过 16 MB）")), qPrintable(error));
    QVERIFY(!readSubtitleFile(dir.filePath(QStringLiteral("none.lrc")), &error));
    QVERIFY(error.startsWith(QStringLiteral("文件不存在")));
    // a.txt does not exist either, yet the error is about the extension, so the extension is
    // checked before existence.
    QVERIFY(!readSubtitleFile(dir.filePath(QStringLiteral("a.txt")), &error));
    QVERIFY(error.startsWith(QStringLiteral("只能读取 .lrc 和 .srt 文件")));
    QFile bad(dir.filePath(QStringLiteral("bad.lrc")));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("[00:01.00]a\n[zz:1]\n[00:xx]b\n") > 0);
    bad.close();
    QVERIFY(!readSubtitleFile(bad.fileName(), &error));
    // Errors from readSubtitleFile are prefixed with the file name.
    QCOMPARE(error, QStringLiteral("bad.lrc：第 3 行：时间“00:xx”无法识别。"));
}

void SubtitleFileTest::writesTheFormatsExactly()
{
    // The cues hold quotes, a line break with Chinese text, an empty text, and 6000000 ms (100
    // minutes) to test times past the hour.
    const QList<SubtitleCue> cues{{0, 1500, QStringLiteral("He said \"hi\".\n你好"), 0},
                                  {1500, 6000, QString(), 0},
                                  {6000000, 6005000, QStringLiteral("end"), 0}};
    // SRT output has a BOM, CR LF line ends, cue numbers from 1, and hours: 6000000 ms is written
    // as 01:40:00,000. A line break inside a text is written as CR LF.
    QCOMPARE(writeSubtitles(cues, SubtitleFormat::Srt),
             QByteArray("\xEF\xBB\xBF" "1\r\n00:00:00,000 --> 00:00:01,500\r\nHe said \"hi\".\r\n\xE4\xBD\xA0\xE5\xA5\xBD\r\n\r\n"
                        "2\r\n00:00:01,500 --> 00:00:06,000\r\n\r\n"
                        "3\r\n01:40:00,000 --> 01:40:05,000\r\nend\r\n\r\n"));
    // LRC output keeps only start stamps, in minutes and hundredths: 1500 ms is written as
    // 00:01.50. Minutes may pass 99, as in 100:00.00.
    QCOMPARE(writeSubtitles(cues, SubtitleFormat::Lrc),
             QByteArray("\xEF\xBB\xBF" "[00:00.00]He said \"hi\".\r\n\xE4\xBD\xA0\xE5\xA5\xBD\r\n[00:01.50]\r\n[100:00.00]end\r\n"));
    // What is written reads back as it was.
    for (SubtitleFormat format : {SubtitleFormat::Srt, SubtitleFormat::Lrc}) {
        QString error;
        const auto again = parseSubtitles(*decodeSubtitleText(writeSubtitles(cues, format), &error), format, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->size(), cues.size());
        for (qsizetype i = 0; i < cues.size(); ++i) {
            QCOMPARE(again->at(i).startMs, cues[i].startMs);
            QCOMPARE(again->at(i).text, cues[i].text);
        }
    }
}

QTEST_GUILESS_MAIN(SubtitleFileTest)
#include "subtitle_file_test.moc"

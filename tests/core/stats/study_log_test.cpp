/*
 * Tests the study log's line format, its reader and its file writer. Single lines are encoded and
 * parsed first: course names with separators must come back intact, every calendar day across two
 * centuries must read correctly, and malformed fields must be refused. Whole logs then go through
 * summarizeStudyLog and through a StudyLogReader fed one byte at a time, and both must report the
 * same plays, heard time, start date and skipped-line counts against the fixed Today. Last,
 * StudyLog::append and readStudyLog run on real files in a temporary folder, including a torn last
 * line and a folder sitting at the log's path.
 */
#include "core/stats/study_log.h"
#include "core/stats/study_log_summary.h"

#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;

namespace {

// Every reader is given this fixed day instead of the real clock, so lines dated after 2026-12-17
// count as future. For example, the 2027-01-05 line in readerTakesWhatItCan is left out for that
// reason.
const QDate Today(2026, 12, 17);

// The year is fixed at 2026 so that every stamp built here is compared against Today. Minutes and
// seconds are always zero.
QDateTime at(int month, int day, int hour = 9)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// Builds one well-formed log line with lesson 1 and sentence 2. The course is inserted as-is, so
// it must already be in escaped form; daysAndCoursesAreAddedUp passes backslash-t to get a real
// tab back as the course name.
QByteArray line(const char *dateTime, int heardMs, const char *course = "新概念")
{
    return QByteArray(dateTime) + '\t' + QByteArray::number(heardMs) + "\t1\t2\t" + course + '\n';
}

} // namespace

class StudyLogTest : public QObject {
    Q_OBJECT
private slots:
    // The rows pick course names that hold the field separator, the line separator, a carriage
    // return and backslashes, plus one that ends in a backslash. The encoding has to carry all of
    // these through a single line.
    void linesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("course");
        QTest::newRow("plain") << u"demo"_qs;
        QTest::newRow("chinese") << u"新概念英语　第一册"_qs;
        QTest::newRow("tab, line feed, return, backslash")
            << u"a\tb\nc\rd\\e\\t"_qs;
        QTest::newRow("ends in a backslash") << u"课程\\"_qs;
    }
    void linesReadBackAsWritten()
    {
        QFETCH(QString, course);
        // The fields are, in order: time, heard ms, lesson, sentence and course, as the checks
        // below show. A time of 23:00 is checked as 82800 seconds of the day.
        const StudyLogEntry entry{at(3, 1, 23), 4321, 12, 345, course};
        const QByteArray bytes = encodeStudyLogLine(entry);
        QVERIFY(bytes.endsWith('\n'));
        // Exactly one line feed, at the end: any line feed inside the course must have been
        // escaped away.
        QCOMPARE(bytes.count('\n'), 1);
        StudyLogLine parsed;
        // The parser takes the line without its terminator, so the final line feed is chopped
        // first.
        QVERIFY(parseStudyLogLine(QByteArrayView(bytes).chopped(1), &parsed));
        // The parsed line keeps the date as a Julian day and the time as seconds since midnight,
        // not as a QDateTime.
        QCOMPARE(QDate::fromJulianDay(parsed.julianDay), QDate(2026, 3, 1));
        QCOMPARE(parsed.secondOfDay, 23 * 3600);
        QCOMPARE(parsed.heardMs, 4321);
        QCOMPARE(parsed.lesson, 12);
        QCOMPARE(parsed.sentence, 345);
        // The course comes back still escaped, and only unescapeCourseName restores the original
        // text.
        QCOMPARE(unescapeCourseName(parsed.escapedCourse), course);
    }

    // Every day of two centuries reads as the calendar has it; days that are none are refused.
    void datesReadAsTheCalendarHasThem()
    {
        StudyLogLine parsed;
        // The range crosses 1900 and 2100, which are not leap years, and 2000, which is. It also
        // runs a few days past each end.
        for (QDate d(1899, 12, 25); d <= QDate(2101, 1, 5); d = d.addDays(1)) {
            // The time and the three numbers are minimal valid values, so only the date can make a
            // line fail.
            const QByteArray text = d.toString(Qt::ISODate).toLatin1() + "T00:00:00\t1\t1\t1\tc";
            QVERIFY2(parseStudyLogLine(text, &parsed), text.constData());
            QCOMPARE(parsed.julianDay, d.toJulianDay());
        }
        // 1900 and 2100 are divisible by 100 but not by 400, so they have no February 29. Month 0,
        // day 0, April 31 and year 0 are refused too.
        for (const char *none : {"2100-02-29", "1900-02-29", "2026-04-31", "2026-00-10", "2026-12-00", "0000-01-01"})
            QVERIFY2(!parseStudyLogLine(QByteArray(none) + "T00:00:00\t1\t1\t1\tc", &parsed), none);
        // 2000 is divisible by 400, so its February 29 exists and must be accepted.
        QVERIFY(parseStudyLogLine("2000-02-29T00:00:00\t1\t1\t1\tc", &parsed));
    }

    // Each row breaks one rule of an otherwise valid line; the base line has a time, the numbers
    // 1, 1 and 1, and course c.
    void foreignLinesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no such date") << QByteArray("2026-02-30T09:00:00\t1\t1\t1\tc");
        QTest::newRow("hour 24") << QByteArray("2026-02-03T24:00:00\t1\t1\t1\tc");
        QTest::newRow("date in another form") << QByteArray("2026/02/03 09:00:00\t1\t1\t1\tc");
        QTest::newRow("letters in a number") << QByteArray("2026-02-03T09:00:00\t1x\t1\t1\tc");
        QTest::newRow("negative") << QByteArray("2026-02-03T09:00:00\t-1\t1\t1\tc");
        QTest::newRow("a field missing") << QByteArray("2026-02-03T09:00:00\t1\t1\tc");
        QTest::newRow("no course") << QByteArray("2026-02-03T09:00:00\t1\t1\t1\t");
        QTest::newRow("a field too many") << QByteArray("2026-02-03T09:00:00\t1\t1\t1\tc\td");
        // 86400001 is one millisecond more than a whole day of 86,400,000 ms, so heard time is
        // capped at a day's length.
        QTest::newRow("heard over a day") << QByteArray("2026-02-03T09:00:00\t86400001\t1\t1\tc");
        // 2147483648 is 2^31, one past the largest 32-bit signed value.
        QTest::newRow("lesson over 2^31") << QByteArray("2026-02-03T09:00:00\t1\t2147483648\t1\tc");
        // The value is only 1, so the refusal comes from having eleven digits, not from the size
        // of the number.
        QTest::newRow("eleven digits") << QByteArray("2026-02-03T09:00:00\t1\t1\t00000000001\tc");
    }
    void foreignLinesAreRefused()
    {
        QFETCH(QByteArray, text);
        StudyLogLine parsed;
        QVERIFY(!parseStudyLogLine(text, &parsed));
    }

    // What the reader takes from a log and what it names as skipped.
    void readerTakesWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<qint64>("plays");
        QTest::addColumn<qint64>("heardMs");
        // The skipped-line counters are torn, unreadable, future and out-of-order. Started is
        // invalid when the log gives no date at all.
        QTest::addColumn<qint64>("torn");
        QTest::addColumn<qint64>("unreadable");
        QTest::addColumn<qint64>("future");
        QTest::addColumn<qint64>("outOfOrder");
        QTest::addColumn<QDate>("started");

        // A header on the first line carries the start time; started is taken from it unless a
        // play is dated earlier.
        const QByteArray header = "# Lirra study log 1 2026-12-01T08:00:00\n";
        QTest::newRow("nothing") << QByteArray() << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL << QDate();
        QTest::newRow("header only") << header << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL << QDate(2026, 12, 1);
        QTest::newRow("two plays") << header + line("2026-12-16T10:00:00", 3000) + line("2026-12-17T10:00:00", 2000)
                                   << 2LL << 5000LL << 0LL << 0LL << 0LL << 0LL << QDate(2026, 12, 1);
        // A last line with no line feed counts as torn, not as unreadable, and its play is not
        // taken.
        QTest::newRow("torn last line")
            << header + line("2026-12-16T10:00:00", 3000) + QByteArray("2026-12-17T10:00:00\t20")
            << 1LL << 3000LL << 1LL << 0LL << 0LL << 0LL << QDate(2026, 12, 1);
        // The same cut-short text counts as unreadable once another line follows it; only the
        // final unterminated piece is torn.
        QTest::newRow("torn line followed by more")
            << header + QByteArray("2026-12-16T10:00:00\t20\n") + line("2026-12-17T10:00:00", 2000)
            << 1LL << 2000LL << 0LL << 1LL << 0LL << 0LL << QDate(2026, 12, 1);
        // "hello" and the binary line are the two unreadable lines. The "#" comment and the empty
        // line count as neither.
        QTest::newRow("foreign lines and comments")
            << header + "hello\n# a note\n\n" + line("2026-12-17T10:00:00", 2000) + QByteArray("\x00\xff\x01\n", 4)
            << 1LL << 2000LL << 0LL << 2LL << 0LL << 0LL << QDate(2026, 12, 1);
        // With no header, started comes from the first play, 12-10. The 2027 line is future and
        // its 5000 ms are left out. The 12-11 line after it is not out of order, so the dropped
        // future line sets no order.
        QTest::newRow("clock set ahead, then right again: future days left out")
            << line("2026-12-10T10:00:00", 1000) + line("2027-01-05T10:00:00", 5000) + line("2026-12-11T10:00:00", 1000)
            << 2LL << 2000LL << 0LL << 0LL << 1LL << 0LL << QDate(2026, 12, 10);
        // The 12-03 line, coming after 12-15, still adds its play and heard time, but it is also
        // counted as out of order.
        QTest::newRow("clock set back: an earlier day after a later one is taken")
            << header + line("2026-12-15T10:00:00", 1000) + line("2026-12-03T10:00:00", 1000)
            << 2LL << 2000LL << 0LL << 0LL << 0LL << 1LL << QDate(2026, 12, 1);
        // The play on 11-20 is earlier than the header's 12-01, so started moves back to the
        // play's date.
        QTest::newRow("a play before the header's start moves the start")
            << header + line("2026-11-20T10:00:00", 1000) << 1LL << 1000LL << 0LL << 0LL << 0LL << 0LL
            << QDate(2026, 11, 20);
        QTest::newRow("line ends written by another system")
            << header + line("2026-12-17T10:00:00", 1000).replace("\n", "\r\n") << 1LL << 1000LL << 0LL << 0LL << 0LL
            << 0LL << QDate(2026, 12, 1);
        // A header line anywhere but first is skipped as a comment, so started is 12-05 from the
        // play and not 12-01.
        QTest::newRow("a header further down is a comment")
            << line("2026-12-05T10:00:00", 1000) + header << 1LL << 1000LL << 0LL << 0LL << 0LL << 0LL
            << QDate(2026, 12, 5);
        // A 200000-byte line is one unreadable line, and the line after it still reads.
        QTest::newRow("an endless line")
            << header + QByteArray(200000, 'x') + '\n' + line("2026-12-17T10:00:00", 1000) << 1LL << 1000LL << 0LL
            << 1LL << 0LL << 0LL << QDate(2026, 12, 1);
        // The same long line left unterminated at the end counts as torn instead.
        QTest::newRow("an endless torn line") << header + QByteArray(200000, 'x') << 0LL << 0LL << 1LL << 0LL << 0LL
                                              << 0LL << QDate(2026, 12, 1);
    }
    void readerTakesWhatItCan()
    {
        QFETCH(QByteArray, log);
        // Whole, and a byte at a time: pieces of any size read the same.
        StudyLogReader byteByByte(Today);
        // One-byte pieces make every line span many feed calls, so the reader must keep partial
        // lines between calls until finish().
        for (qsizetype i = 0; i < log.size(); ++i)
            byteByByte.feed(QByteArrayView(log).sliced(i, 1));
        // Both summaries must match the same row of expected values.
        for (const StudyLogSummary &s : {summarizeStudyLog(log, Today), byteByByte.finish()}) {
            QTEST(s.plays, "plays");
            qint64 heard = 0;
            // Heard time is summed over days, since days holds the totals per day.
            for (const StudyDay &day : s.days)
                heard += day.heardMs;
            QTEST(heard, "heardMs");
            QTEST(s.tornLines, "torn");
            QTEST(s.unreadableLines, "unreadable");
            QTEST(s.futureLines, "future");
            QTEST(s.outOfOrderLines, "outOfOrder");
            QTEST(s.started, "started");
        }
    }

    void daysAndCoursesAreAddedUp()
    {
        // 23:59:59 and 00:00:00 on 12-16 both land on that day. "a\\tb" is the escaped form of a
        // course holding a tab.
        const QByteArray log = line("2026-12-16T23:59:59", 1000, "甲") + line("2026-12-16T00:00:00", 2000, "乙")
                               + line("2026-12-17T10:00:00", 4000, "甲") + line("2026-12-17T10:00:05", 8000, "a\\tb");
        const StudyLogSummary s = summarizeStudyLog(log, Today);
        QCOMPARE(s.days.size(), 2);
        // StudyDay holds heard ms, then plays: 1000+2000 gives 3000 over 2 plays on 12-16, and
        // 4000+8000 gives 12000 over 2 on Today.
        QCOMPARE(s.days.value(QDate(2026, 12, 16).toJulianDay()), (StudyDay{3000, 2}));
        QCOMPARE(s.days.value(Today.toJulianDay()), (StudyDay{12000, 2}));
        QCOMPARE(s.courses.size(), 3);
        // Courses are added up across days: course 甲 gets 1000+4000 = 5000 ms over 2 plays.
        QCOMPARE(s.courses.value(u"甲"_qs), (CoursePlays{5000, 2}));
        QCOMPARE(s.courses.value(u"乙"_qs), (CoursePlays{2000, 1}));
        // Courses are keyed by their unescaped names.
        QCOMPARE(s.courses.value(u"a\tb"_qs), (CoursePlays{8000, 1}));
    }

    void appendOnlyAdds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"study.log"_qs);
        const StudyLog log(path);
        QVERIFY(log.append({at(12, 16), 1500, 1, 2, u"课程"_qs}));
        // On a file that does not exist yet, the first append writes a header stamped with the
        // entry's own time, then the entry's line.
        QCOMPARE(test::fileBytes(path), studyLogHeader(at(12, 16)) + encodeStudyLogLine({at(12, 16), 1500, 1, 2, u"课程"_qs}));

        // A crash tore the last line: the next play starts a line of its own after it.
        QFile torn(path);
        QVERIFY(torn.open(QIODevice::Append));
        // Imitates a crash partway through a write: the text has no line feed.
        torn.write("2026-12-17T08:00:00\t15");
        torn.close();
        const QByteArray before = test::fileBytes(path);
        // Because the file no longer ends in a line feed, append writes one first so the new entry
        // is not glued to the torn text.
        QVERIFY(log.append({at(12, 17), 2500, 1, 3, u"课程"_qs}));
        const QByteArray after = test::fileBytes(path);
        // Append only adds bytes; what was already in the file is left as it was.
        QVERIFY(after.startsWith(before));
        QCOMPARE(after.mid(before.size()), "\n" + encodeStudyLogLine({at(12, 17), 2500, 1, 3, u"课程"_qs}));

        const StudyLogSummary s = summarizeStudyLog(after, Today);
        QCOMPARE(s.plays, 2);
        // The torn text now has a line after it, so it counts as unreadable rather than torn.
        // Started comes from the header, 12-16.
        QCOMPARE(s.unreadableLines, 1);
        QCOMPARE(s.started, QDate(2026, 12, 16));

        StudyLogSummary fromFile;
        // Reading the file must give the same days as summarizing its bytes directly.
        QVERIFY(readStudyLog(path, Today, &fromFile));
        QCOMPARE(fromFile.days, s.days);
    }

    void unwritableOrUnreadableLogsSaySo()
    {
        QTemporaryDir dir;
        // A folder where the log should be: refused, left alone.
        QVERIFY(QDir(dir.path()).mkdir(u"study.log"_qs));
        QString error;
        // Append returns false and fills in the error, instead of replacing the folder.
        QVERIFY(!StudyLog(dir.filePath(u"study.log"_qs)).append({at(12, 16), 1, 1, 1, u"c"_qs}, &error));
        QVERIFY(!error.isEmpty());
        StudyLogSummary s;
        // Reading a folder also fails with an error, and the folder is still there afterwards.
        QVERIFY(!readStudyLog(dir.filePath(u"study.log"_qs), Today, &s, &error));
        QVERIFY(QFileInfo(dir.filePath(u"study.log"_qs)).isDir());
        // A log that does not exist yet is an empty one.
        QVERIFY(readStudyLog(dir.filePath(u"none.log"_qs), Today, &s));
        QCOMPARE(s.plays, 0);
        QVERIFY(!s.started.isValid());
    }
};

// No windows are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(StudyLogTest)
#include "study_log_test.moc"

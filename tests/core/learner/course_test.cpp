/*
 * Tests Course, which reads a course file with loadCourse and writes it back with saveCourse,
 * using files in a temporary folder. loadCourse fills a CourseLoadReport telling whether the file
 * was read, read whole and upgraded. An older-layout file read whole is rewritten in the current
 * layout at once, while a current file keeps its bytes until a save. A file that was not read
 * whole, or not read at all, is refused by saveCourse and left as it was.
 */
#include "core/learner/course.h"

#include "core/common/atomic_file.h"
#include "core/common/code_page.h"
#include "support/temp_env.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

using namespace lirra;

namespace {

QByteArray int32Bytes(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QList<CourseRecord> sampleRecords()
{
    // The header has an unset body, so both the set and the unset text forms go through the file.
    CourseRecord header{0, 4, 13189, toUtf16Le(u"H:\\real\\media\\第1课.mp3"), std::nullopt};
    CourseRecord sentence{1, 4, 1, toUtf16Le(u"153"), toUtf16Le(u"Good morning, sir. 早上好，先生。")};
    return {header, sentence};
}

QByteArray fileBytes(const QString &path)
{
    QByteArray bytes;
    readWholeFile(path, &bytes);
    return bytes;
}

} // namespace

class CourseTest : public QObject {
    Q_OBJECT
private slots:
    void upgradesTheOlderLayoutAtOnce()
    {
        test::TempEnv env;
        const QString path = env.file(QStringLiteral("old.yin"));
        const QByteArray current = encodeCourse(sampleRecords());
        // Dropping bytes 4..7, the marker after the count, gives the older layout of the same
        // records.
        const QByteArray older = current.left(4) + current.mid(8);
        QVERIFY(writeFileAtomically(path, older));

        Course course;
        const CourseLoadReport report = course.loadCourse(path);
        QVERIFY(report.read && report.whole && report.upgraded);
        QCOMPARE(report.layout, CourseLayout::Older);
        QCOMPARE(course.records(), sampleRecords());
        // The load itself has already rewritten the file in the current layout.
        QCOMPARE(fileBytes(path), current);
    }

    void leavesACurrentFileAloneUntilSaved()
    {
        test::TempEnv env;
        const QString path = env.file(QStringLiteral("c.yin"));
        // Trailing bytes after the last record still make a whole read.
        const QByteArray stale = encodeCourse(sampleRecords()) + QByteArray("stale tail");
        QVERIFY(writeFileAtomically(path, stale));

        Course course;
        const CourseLoadReport report = course.loadCourse(path);
        QVERIFY(report.read && report.whole && !report.upgraded);
        // Loading alone leaves the stale tail in place.
        QCOMPARE(fileBytes(path), stale);

        course.records()[1].learnedCount = 9;
        QVERIFY(course.saveCourse());
        QList<CourseRecord> expected = sampleRecords();
        expected[1].learnedCount = 9;
        // The save writes only the encoded records, so the tail is gone.
        QCOMPARE(fileBytes(path), encodeCourse(expected));
    }

    void neverWritesOverAFileItCouldNotReadWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("records");

        const QByteArray current = encodeCourse(sampleRecords());
        QTest::newRow("empty file") << QByteArray() << false << 0;
        // Count 3 with nothing after it: the file is read, but has no records and is not whole.
        QTest::newRow("four bytes announcing records") << int32Bytes(3) << true << 0;
        QTest::newRow("negative count") << int32Bytes(-5) + int32Bytes(123456) << false << 0;
        QTest::newRow("one record missing")
            << int32Bytes(3) + current.mid(4) << true << 2;
        QTest::newRow("older layout, one record missing")
            << int32Bytes(3) + current.mid(8) << true << 2;
        // Cutting three bytes off the end breaks the sentence's body, so only the header record
        // survives.
        QTest::newRow("last text cut short") << current.chopped(3) << true << 1;
    }

    void neverWritesOverAFileItCouldNotReadWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(int, records);
        test::TempEnv env;
        const QString path = env.file(QStringLiteral("bad.yin"));
        QVERIFY(writeFileAtomically(path, bytes));

        Course course;
        const CourseLoadReport report = course.loadCourse(path);
        QCOMPARE(report.read, read);
        QVERIFY(!report.whole);
        QVERIFY(!report.upgraded);
        QVERIFY(!report.problem.isEmpty());
        QCOMPARE(course.recordCount(), records);
        QString error;
        // Even a course read in part refuses to save, and names an error.
        QVERIFY(!course.saveCourse(&error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(path), bytes);
    }

    void missingFileGivesAnEmptyCourse()
    {
        test::TempEnv env;
        Course course;
        const CourseLoadReport report = course.loadCourse(env.file(QStringLiteral("none.yin")));
        QVERIFY(!report.read);
        QCOMPARE(course.recordCount(), 0);
        // A failed save on a missing file creates nothing.
        QVERIFY(!course.saveCourse());
        QVERIFY(!QFile::exists(env.file(QStringLiteral("none.yin"))));
    }
};

QTEST_GUILESS_MAIN(CourseTest)
#include "course_test.moc"

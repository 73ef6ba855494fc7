/*
 * Checks how course records become the lesson list and a lesson's sentence lists. A lesson is
 * named after the file part of its header's sound path. fillLessonList makes one row per lesson
 * header. lessonSentences splits the records after one header into active and deleted rows. The
 * header and sentence helpers build the records, and course() gives one fixed course whose
 * trailing notes say where each record should land.
 */
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"

#include <QtTest>

using namespace lirra;

namespace {

// A lesson header whose label is the sound file path; learned is the count the lesson row should
// carry.
CourseRecord header(const QString &label, qint32 learned = 0)
{
    CourseRecord r{CourseRecord::KindLessonHeader, learned, CourseRecord::ExportedHeaderState, {}, {}};
    r.setLabelText(label);
    return r;
}

// Every sentence gets the label "10", so only body, state, learned count and kind differ between
// records; state 0 is what sends record 5 to the deleted list.
CourseRecord sentence(const QString &body, qint32 state = 1, qint32 learned = 0, qint32 kind = 1)
{
    CourseRecord r{kind, learned, state, {}, {}};
    r.setLabelText(QStringLiteral("10"));
    r.setBodyText(body);
    return r;
}

// Records numbered from 1 as the 索引 column shows them.
QList<CourseRecord> course()
{
    return {
        sentence(u"Before any lesson header."_qs),          // 1: counted nowhere
        header(u"H:\\real\\media\\第1课.mp3"_qs, 12),       // 2
        sentence(u"Good morning. 早上好。"_qs, 1, 3),        // 3
        sentence(u"0123456789"_qs),                          // 4: exactly ten, not listed
        sentence(u"Deleted but long. 删除了。"_qs, 0, 1),    // 5: deleted list only
        sentence(u"\"Quoted\" words.\"引用"_qs, 1, 0, 7),    // 6: any nonzero kind is a sentence
        header(u"lesson.two.mp3"_qs),                         // 7
        header(u"C:\\no dot here"_qs, 2),                    // 8: a lesson without sentences
        sentence(QString(), 1),                              // 9: never listed
        sentence(u"  0123456789A  "_qs, 1, 5),               // 10: eleven after trimming
    };
}

} // namespace

class LessonListTest : public QObject {
    Q_OBJECT
private slots:
    void namesALessonAfterItsSoundFile_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows path") << u"H:\\real\\media\\第60课.mp3"_qs << u"第60课"_qs;
        // Only the text after the last backslash counts, and it is cut at its first dot, so "a.b"
        // in the folder plays no part.
        QTest::newRow("first dot of the last part") << u"C:\\a.b\\x.y.mp3"_qs << u"x"_qs;
        QTest::newRow("no separator") << u"lesson.mp3"_qs << u"lesson"_qs;
        QTest::newRow("no dot") << u"D:\\sounds\\lesson one"_qs << u"lesson one"_qs;
        QTest::newRow("path of this platform") << u"/home/me/my.media/unit 3.mp3"_qs << u"unit 3"_qs;
        QTest::newRow("empty") << QString() << QString();
        // Nothing follows the last separator, so the name is empty, the same as for an empty
        // label.
        QTest::newRow("ends with separator") << u"C:\\media\\"_qs << QString();
    }

    void namesALessonAfterItsSoundFile()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(lessonName(label), name);
    }

    void listsLessonsWithTheirListedSentences()
    {
        const QList<LessonRow> rows = fillLessonList(course());
        // Lesson 1 counts records 3 and 6 only: 4 is exactly ten characters, 5 is deleted and
        // record 1 comes before any header; record 9 is empty, so lesson 3 counts just record 10.
        QCOMPARE(rows, (QList<LessonRow>{{1, 2, 12, 2, u"第1课"_qs},
                                         {2, 7, 0, 0, u"lesson"_qs},
                                         {3, 8, 2, 1, u"no dot here"_qs}}));
        QVERIFY(fillLessonList({}).isEmpty());
        QVERIFY(fillLessonList({sentence(u"No header at all, only sentences."_qs)}).isEmpty());
    }

    void splitsALessonIntoActiveAndDeletedSentences()
    {
        // The second argument is the header's record number, and rows are numbered from 1 within
        // each list; the body splits into an English part that keeps its trailing space and a
        // Chinese part.
        const LessonSentences first = lessonSentences(course(), 2);
        QCOMPARE(first.active, (QList<SentenceRow>{{1, 3, 3, u"Good morning. "_qs, u"早上好。"_qs},
                                                   {2, 6, 0, u"\"Quoted\" words."_qs, u"引用"_qs}}));
        QCOMPARE(first.deleted, (QList<SentenceRow>{{1, 5, 1, u"Deleted but long. "_qs, u"删除了。"_qs}}));

        const LessonSentences last = lessonSentences(course(), 8);
        // Trimmed to eleven characters it is long enough to list, yet the row keeps the untrimmed
        // text and has no Chinese part.
        QCOMPARE(last.active, (QList<SentenceRow>{{1, 10, 5, u"  0123456789A  "_qs, QString()}}));
        QVERIFY(last.deleted.isEmpty());

        // Record 7 heads a lesson with no sentences; 0 and 99 name no record at all.
        QVERIFY(lessonSentences(course(), 7).active.isEmpty());
        QVERIFY(lessonSentences(course(), 0).active.isEmpty());
        QVERIFY(lessonSentences(course(), 99).active.isEmpty());
    }
};

QTEST_GUILESS_MAIN(LessonListTest)
#include "lesson_list_test.moc"

#include "core/learner/course_export.h"

#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "support/temp_env.h"

#include <QtTest>

using namespace lirra;

namespace {

NodeRecord node(const QString &caption, qint16 relativeIndex, qint16 relation, const QString &text = {})
{
    NodeRecord n;
    n.relativeIndex = relativeIndex;
    n.relation = relation;
    n.setCaptionText(caption);
    n.setRichTextString(text);
    return n;
}

// A library of three lessons: one with marks and a note, one without marks, one in RTF.
TextLibrary library()
{
    const QString first = u"【000:153】  Good morning. 早上好。  \n"
                          u"【001:000】Hi.\n"
                          u"【000:456】Last one here.\n"
                          u"<备注>Note text"_qs;
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 "
                                       "\\u12304?000:010\\u12305? How are you? \\u20320?\\u22909?\\par "
                                       "<\\u22791?\\u27880?>note\\par }");
    TextLibrary lib;
    LibraryContent &c = lib.content();
    c.nodes = {
        node(u"H:\\real\\media\\第1课.mp3"_qs, 1, 1, first), // 1
        node(u"000:153"_qs, 1, NodeRecord::RelationChild),   // 2
        node(u"001:000"_qs, 2, NodeRecord::RelationSibling), // 3: text of 5 characters
        node(u"000:456"_qs, 3, NodeRecord::RelationSibling), // 4: the last sentence of the text
        node(u"00:99"_qs, 4, NodeRecord::RelationSibling),   // 5: not a time caption
        node(u"002:000"_qs, 5, NodeRecord::RelationSibling), // 6: mark missing from the text
        node(u"lessonB.mp3"_qs, 1, 1, u"No marks at all in this lesson."_qs), // 7
        node(u"C.mp3"_qs, 7, 1, rtf),                        // 8
        node(u"000:010"_qs, 8, NodeRecord::RelationChild),   // 9
    };
    c.savedTextLength = QList<qint32>(c.nodes.size(), 0);
    c.spareLong = QList<qint32>(c.nodes.size(), 0);
    return lib;
}

CourseRecord header(const QString &label, std::optional<QString> body)
{
    CourseRecord r{0, 0, 13189, {}, {}};
    r.setLabelText(label);
    if (body)
        r.setBodyText(*body);
    return r;
}

CourseRecord sentence(std::optional<QString> label, std::optional<QString> body)
{
    CourseRecord r{1, 0, 1, {}, {}};
    if (label)
        r.setLabelText(*label);
    if (body)
        r.setBodyText(*body);
    return r;
}

} // namespace

class CourseExportTest : public QObject {
    Q_OBJECT
private slots:
    void makesOneRecordPerNode()
    {
        const QList<CourseRecord> records = exportCourseRecords(library());
        QCOMPARE(records.size(), 9);
        QCOMPARE(records[0], header(u"H:\\real\\media\\第1课.mp3"_qs, u"Note text"_qs));
        // 153 × 238 / 239 = 152.36; spaces are trimmed, the line break stays.
        QCOMPARE(records[1], sentence(u"152"_qs, u"Good morning. 早上好。  \r\n"_qs));
        // "Hi.\r\n" has 5 characters: too short to be a sentence.
        QCOMPARE(records[2], sentence(u"597"_qs, std::nullopt));
        // The last sentence ends before the last character of the text before the note.
        QCOMPARE(records[3], sentence(u"454"_qs, u"Last one here.\r"_qs));
        QCOMPARE(records[4], sentence(std::nullopt, std::nullopt));
        QCOMPARE(records[5], sentence(u"1195"_qs, std::nullopt));
        QCOMPARE(records[6], header(u"lessonB.mp3"_qs, std::nullopt));
        QCOMPARE(records[7].kind, 0);
        QVERIFY(records[7].bodyText().startsWith(u"note"_qs));
        QCOMPARE(records[8], sentence(u"10"_qs, u"How are you? 你好\r"_qs));
    }

    void writesTheCourseFile()
    {
        test::TempEnv env;
        const QString path = env.paths.exportCoursePath();
        QString error;
        QVERIFY2(exportCourse(library(), path, &error), qPrintable(error));
        QByteArray bytes;
        QVERIFY(readWholeFile(path, &bytes));
        QCOMPARE(bytes, encodeCourse(exportCourseRecords(library())));

        // A later export replaces the whole file.
        TextLibrary small;
        small.content().nodes = {node(u"x.mp3"_qs, 1, 1)};
        small.content().savedTextLength = {0};
        small.content().spareLong = {0};
        QVERIFY(exportCourse(small, path));
        QVERIFY(readWholeFile(path, &bytes));
        QCOMPARE(bytes, encodeCourse({header(u"x.mp3"_qs, std::nullopt)}));
    }
};

QTEST_GUILESS_MAIN(CourseExportTest)
#include "course_export_test.moc"

#include "core/learner/course_export.h"

#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "support/recording_message_sink.h"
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

// The UTF-16LE bytes of text, taken from the string's own code units (the test machine is
// little-endian) rather than through the codec under test.
std::optional<QByteArray> bytesOf(const std::optional<QString> &text)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (!text)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(text->utf16()), text->size() * 2);
}

CourseRecord header(const QString &label, std::optional<QString> body)
{
    return CourseRecord{0, 0, 13189, bytesOf(label), bytesOf(body)};
}

CourseRecord sentence(std::optional<QString> label, std::optional<QString> body)
{
    return CourseRecord{1, 0, 1, bytesOf(label), bytesOf(body)};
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

    // The file's bytes, checked by hand against the layout: count, marker, then per record kind,
    // learned count, state and the two texts (dims 0, or dims 1, count, lower bound 0, bytes).
    void writesTheCourseFile()
    {
        test::TempEnv env;
        const QString path = env.paths.exportCoursePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFileAtomically(path, "an older export"));
        TextLibrary small;
        small.content().nodes = {node(u"a.mp3"_qs, 1, 1, u"【000:010】Hi there.\n"_qs),
                                 node(u"000:010"_qs, 1, NodeRecord::RelationChild)};
        small.content().savedTextLength = {0, 0};
        small.content().spareLong = {0, 0};
        QString error;
        QVERIFY2(exportCourse(small, path, &error), qPrintable(error));
        QByteArray bytes;
        QVERIFY(readWholeFile(path, &bytes));
        QCOMPARE(bytes.toHex(' '), QByteArray::fromHex(
                                       "02000000 40e20100"
                                       // header: kind 0, learned 0, state 13189, "a.mp3", no body
                                       "00000000 00000000 85330000"
                                       "0100 0a000000 00000000 61002e006d0070003300"
                                       "0000"
                                       // sentence: kind 1, learned 0, state 1, "10", "Hi there.\r"
                                       "01000000 00000000 01000000"
                                       "0100 04000000 00000000 31003000"
                                       "0100 14000000 00000000 48006900200074006800650072006500 2e000d00")
                                       .toHex(' '));
    }

    // One message names the course written and the sentences it holds (every mark, also one
    // without text); a course that cannot be written says why and leaves the older file.
    void theExportSaysWhatItWrote()
    {
        test::TempEnv env;
        test::RecordingMessageSink sink;
        const QString path = env.paths.exportCoursePath();
        QVERIFY(exportCourseAndTell(library(), path, sink));
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages.last().text, u"句库已导出为课程“media”，共 6 个句子。"_qs);
        QCOMPARE(sink.messages.last().icon, MessageIcon::Information);

        const QString blocked = env.file(QStringLiteral("yinfile2/media.yin"));
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file should go
        QVERIFY(!exportCourseAndTell(library(), blocked, sink));
        QCOMPARE(sink.messages.size(), 2);
        QVERIFY(sink.messages.last().text.startsWith(u"无法写入句库文件“"_qs + blocked));
        QCOMPARE(sink.messages.last().icon, MessageIcon::Warning);
    }
};

QTEST_GUILESS_MAIN(CourseExportTest)
#include "course_export_test.moc"

/*
 * Checks writeRtf, which turns a RichDocument into RTF text, mostly by reading the output back
 * with readRtf. One test fixes the exact text written for a template lesson. Other tests require
 * that writing and reading gives back the same document, that the output uses only 7-bit
 * characters, and that pictures and OLE package objects survive the round trip. The last ones
 * check that a font's charset follows its name and the text in it, and that an empty document
 * still reads back as one paragraph.
 */
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"
#include "rich_text_describe.h"
#include "template_lessons.h"

#include <QTest>

using namespace lirra;
using lirra::test::templateRtf;
using lirra::test::describe;

namespace {

// Sets only the font, the size and the optional colour; bold, italic, underline and strikethrough
// keep TextFormat's defaults.
TextFormat format(const QString &font, int halfPoints, std::optional<RgbColor> color = std::nullopt)
{
    TextFormat f;
    f.fontName = font;
    f.halfPoints = halfPoints;
    f.color = color;
    return f;
}

// Every picture gets the same fixed pixel and twip sizes, so == can compare them, since describe
// prints only the format and the byte count.
RichInline picture(RichPicture::Format kind, const QByteArray &data)
{
    RichInline item;
    item.kind = RichInline::Kind::Picture;
    item.picture.format = kind;
    item.picture.data = data;
    item.picture.widthPx = 4;
    item.picture.heightPx = 3;
    item.picture.widthTwips = 60;
    item.picture.heightTwips = 45;
    item.format = format(QStringLiteral("宋体"), 18);
    return item;
}

bool isSevenBit(const QString &text)
{
    for (QChar c : text) {
        // Any UTF-16 unit at or above 0x80 fails, including both halves of a surrogate pair.
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

class RtfWriterTest : public QObject {
    Q_OBJECT
private slots:
    void templateLessonShape()
    {
        const QString written = writeRtf(readRtf(templateRtf(0)));
        // Header lines and each \par are preceded by \r\n; \cf1 and \cf2 appear only where the
        // colour changes; non-ASCII text is written as code page 936 escapes.
        QCOMPARE(written, QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
            "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs18\\'a1\\'be000:000\\'a1\\'bf\r\n"
            "\\par \r\n"
            "\\par \\cf2 <\\'b1\\'b8\\'d7\\'a2>\r\n"
            "\\par \r\n"
            "\\par }\r\n"));
    }

    void templatesRoundTrip_data()
    {
        QTest::addColumn<int>("node");
        QTest::newRow("lesson") << 0;
        QTest::newRow("mark") << 1;
    }
    void templatesRoundTrip()
    {
        QFETCH(int, node);
        const RichDocument original = readRtf(templateRtf(node));
        const QString written = writeRtf(original);
        // describe gives a readable difference on failure, and == also covers fields that describe
        // leaves out.
        QCOMPARE(describe(readRtf(written)), describe(original));
        QVERIFY(readRtf(written) == original);
        // Writing again what was read must give the same text, so the output is a fixed point.
        QCOMPARE(writeRtf(readRtf(written)), written);
    }

    void everyFeatureRoundTrips()
    {
        RichDocument doc;
        // The default document's own paragraph is removed, so the document holds just the four
        // built here.
        doc.paragraphs.clear();
        RichParagraph first;
        first.alignment = RichParagraph::Alignment::Center;
        TextFormat bold = format(QStringLiteral("Arial"), 28, RgbColor{128, 0, 128});
        bold.bold = bold.italic = true;
        // A leading space, braces, a backslash, a tab and \v all need escaping or \tab and \line
        // in RTF.
        first.appendText(u" leading space, braces {} and \\ backslash\tand tab\vand line", bold);
        TextFormat marked = format(QStringLiteral("宋体"), 18, RgbColor{0, 0, 255});
        marked.underline = marked.strikethrough = true;
        first.appendText(u"中文【001:234】é€ ไทย \U0001F600", marked);
        doc.paragraphs << first;
        RichParagraph second;
        second.alignment = RichParagraph::Alignment::Right;
        second.inlines << picture(RichPicture::Format::Png, QByteArray("\x89PNG\r\n\x1a\n", 8))
                       << picture(RichPicture::Format::Dib, QByteArray(200, '\xab'))
                       << picture(RichPicture::Format::Jpeg, QByteArray("\xff\xd8\xff"))
                       << picture(RichPicture::Format::EnhancedMetafile, QByteArray("emf"))
                       << picture(RichPicture::Format::WindowsMetafile, QByteArray("wmf"));
        second.appendText(u"after", format(QStringLiteral("新細明體"), 20));
        // An empty paragraph sits between two non-empty ones and must survive.
        doc.paragraphs << second << RichParagraph();
        RichParagraph fourth;
        fourth.alignment = RichParagraph::Alignment::Justify;
        fourth.appendText(u"x", format(QStringLiteral("Arial"), 24));
        doc.paragraphs << fourth;

        const QString written = writeRtf(doc);
        // Every character at or above 0x80 must have been escaped.
        QVERIFY(isSevenBit(written));
        const RichDocument back = readRtf(written);
        QCOMPARE(describe(back), describe(doc));
        QVERIFY(back == doc);
    }

    void madeObjectRoundTrips()
    {
        RichDocument doc;
        RichInline object;
        object.kind = RichInline::Kind::Object;
        object.object.className = QStringLiteral("Package");
        object.object.fileName = QStringLiteral("第60课 notes.txt");
        // The explicit length 22 keeps the NUL and "end": 8 + 2 + 8 + 1 + 3.
        object.object.fileData = QByteArray("line one\r\nline two\0end", 22);
        object.object.widthTwips = 480;
        object.object.heightTwips = 600;
        object.format = format(QStringLiteral("宋体"), 18);
        // A default document already has paragraph 0, so the text and the object go into it.
        doc.paragraphs[0].appendText(u"see ", object.format);
        doc.paragraphs[0].inlines << object;

        const QString written = writeRtf(doc);
        QVERIFY(isSevenBit(written));
        const RichDocument back = readRtf(written);
        QCOMPARE(describe(back), QStringLiteral("{18 宋体}see [object Package 第60课 notes.txt]"));
        const RichObject &read = back.paragraphs[0].inlines[1].object;
        // The file data, NUL included, must come back through the package in objdata.
        QCOMPARE(read.fileData, object.object.fileData);
        QCOMPARE(read.widthTwips, 480);
        QCOMPARE(read.heightTwips, 600);
        // Written again, the object is the same text.
        QCOMPARE(writeRtf(back), written);
    }

    void fontCharsets_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("declaration");
        // Charset 0 is expected only when both the font name and the text are 7-bit.
        QTest::newRow("english font with english text") << "Arial" << "abc" << "{\\f0\\fnil\\fcharset0 Arial;}";
        // Chinese text in a Latin-named font still gets charset 134.
        QTest::newRow("english font with chinese text") << "Arial" << "中" << "{\\f0\\fnil\\fcharset134 Arial;}";
        // A Chinese font name also gets charset 134, and the name is written as hex escapes.
        QTest::newRow("chinese font") << "黑体" << "abc" << "{\\f0\\fnil\\fcharset134 \\'ba\\'da\\'cc\\'e5;}";
    }
    void fontCharsets()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(QString, declaration);
        RichDocument doc;
        doc.paragraphs[0].appendText(text, format(font, 24));
        const QString written = writeRtf(doc);
        // On failure the message prints the whole output.
        QVERIFY2(written.contains(declaration), qPrintable(written));
        QCOMPARE(readRtf(written).plainText(), text);
    }

    void emptyDocument()
    {
        const QString written = writeRtf(RichDocument());
        QCOMPARE(readRtf(written).plainText(), QString());
        // Even an empty document is written with, and read back as, one paragraph.
        QCOMPARE(readRtf(written).paragraphs.size(), 1);
    }
};

QTEST_GUILESS_MAIN(RtfWriterTest)
#include "rtf_writer_test.moc"

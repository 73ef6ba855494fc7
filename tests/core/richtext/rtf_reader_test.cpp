/*
 * Checks readRtf, which parses RTF into a RichDocument, by comparing describe() strings, plain
 * text and picture and object fields against expected values. Most rows add a body to the shared
 * head, which declares three fonts and two colours and selects font 0 at 18 half points, and then
 * close the document with one brace. Because of this, most expected strings start with "{18 宋体}".
 * Other tests cover plainTextOfRtf, the OLE package parser, malformed or truncated input and very
 * deep group nesting.
 */
#include "core/richtext/ole_package.h"
#include "core/richtext/rtf_plain_text.h"
#include "core/richtext/rtf_reader.h"
#include "rich_text_describe.h"
#include "template_lessons.h"

#include <QTest>

using namespace lirra;
using lirra::test::templateRtf;
using lirra::test::describe;

namespace {

// A document head with the fonts 宋体 (f0, code page 936), Arial (f1, 1252) and 新細明體 (f2,
// Big5, name written as Big5 escapes), and the colours red, blue.
const QString head = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset136 \\'b7\\'73\\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs18 ");

// Converts bytes to lower-case hex digits, the form that \objdata carries in RTF.
QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

} // namespace

class RtfReaderTest : public QObject {
    Q_OBJECT
private slots:
    void templateLessonText()
    {
        const RichDocument doc = readRtf(templateRtf(0));
        // The document has five paragraphs, three of them empty; plain text joins paragraphs with
        // \r\n, so the empty ones show up as extra \r\n pairs.
        QCOMPARE(doc.plainText(), QStringLiteral("【000:000】\r\n\r\n<备注>\r\n\r\n"));
        QCOMPARE(describe(doc), QStringLiteral("{18 宋体 #ff0000}【000:000】¶¶{18 宋体 #0000ff}<备注>¶¶"));
        // plainTextOfRtf must agree with the plain text of the fully read document.
        QCOMPARE(plainTextOfRtf(templateRtf(0)), doc.plainText());
    }

    void templateMarkText()
    {
        const RichDocument doc = readRtf(templateRtf(1));
        QCOMPARE(doc.plainText(), QStringLiteral(" \r\n"));
        QCOMPARE(describe(doc), QStringLiteral("{18 宋体 #ff0000} ¶"));
    }

    void controlWords_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The space after a control word is only its delimiter, so of the two spaces after \b0
        // just one reaches the text.
        QTest::newRow("bold on and off") << "\\b bold\\b0  plain" << "{b 18 宋体}bold{18 宋体} plain";
        QTest::newRow("italic") << "\\i it\\i0 x" << "{i 18 宋体}it{18 宋体}x";
        QTest::newRow("underline, ulnone") << "\\ul u\\ulnone n\\ul0 m" << "{u 18 宋体}u{18 宋体}nm";
        QTest::newRow("strike") << "\\strike s\\strike0 t" << "{s 18 宋体}s{18 宋体}t";
        // \cf0 and an index past the colour table (\cf9) both leave the run without a colour.
        QTest::newRow("colour, cf0, colour out of table")
            << "\\cf1 r\\cf2 b\\cf0 a\\cf9 z" << "{18 宋体 #ff0000}r{18 宋体 #0000ff}b{18 宋体}az";
        // \fs0 is ignored, so the size stays at 28 half points.
        QTest::newRow("size") << "\\fs28 big\\fs0 same" << "{28 宋体}bigsame";
        QTest::newRow("font switch") << "\\f1 Arial\\f0 song" << "{18 Arial}Arial{18 宋体}song";
        // \plain clears bold, italic and colour and goes back to font 0 at 24 half points, not the
        // head's 18.
        QTest::newRow("plain resets to the default font and 12 pt")
            << "\\b\\i\\cf1\\fs30 x\\plain y" << "{b i 30 宋体 #ff0000}x{24 宋体}y";
        QTest::newRow("groups restore the outer format") << "{\\b\\cf1 in}out" << "{b 18 宋体 #ff0000}in{18 宋体}out";
        QTest::newRow("paragraphs and alignment")
            << "\\qc centre\\par right\\qr\\par\\pard left\\par\\qj j"
            << "C:{18 宋体}centre¶R:{18 宋体}right¶{18 宋体}left¶J:{18 宋体}j";
        // Alignment carries over \par, so the empty paragraph after it is also centred; only \pard
        // resets it, as in the row above.
        QTest::newRow("alignment of a trailing empty paragraph") << "\\qc a\\par" << "C:{18 宋体}a¶C:";
        // \line and \tab become \v and \t inside the same paragraph instead of starting a new one.
        QTest::newRow("line and tab stay in the paragraph") << "a\\line b\\tab c" << "{18 宋体}a\vb\tc";
        QTest::newRow("escaped characters") << "\\\\ \\{x\\}" << "{18 宋体}\\ {x}";
        QTest::newRow("special characters")
            << "\\~\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\_"
            << "{18 宋体}\u00A0\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u2011";
        QTest::newRow("line breaks in the source are not text") << "a\r\nb\nc" << "{18 宋体}abc";
        // A backslash directly followed by a line break acts as \par.
        QTest::newRow("backslash before a line break is a paragraph") << "a\\\r\nb" << "{18 宋体}a¶{18 宋体}b";
        QTest::newRow("chinese as cp936 escapes") << "\\'c4\\'e3\\'ba\\'c3" << "{18 宋体}你好";
        // The "@" after \'b0 is read as the second byte of one cp936 character, not as a character
        // of its own.
        QTest::newRow("cp936 trail byte written as a letter") << "\\'b0@" << "{18 宋体}癅";
        QTest::newRow("big5 font") << "\\f2\\'a7\\'41" << "{18 新細明體}你";
        QTest::newRow("1252 font") << "\\f1 caf\\'e9" << "{18 Arial}café";
        // A font's \cpg sets the code page used for escapes in that font.
        QTest::newRow("code page given by cpg") << "{\\fonttbl{\\f3\\cpg1251 Cyr;}}\\f3\\'e4" << "{18 Cyr}д";
        QTest::newRow("unicode with uc1 skips one") << "\\u20320?\\u22909?" << "{18 宋体}你好";
        QTest::newRow("uc0 skips nothing") << "\\uc0\\u20320 x" << "{18 宋体}你x";
        QTest::newRow("uc2 skips two escapes") << "\\uc2\\u20320\\'c4\\'e3x" << "{18 宋体}你x";
        // The control word \cf1 counts as the one character skipped, so "x" is kept.
        QTest::newRow("skipping counts a control word as one") << "\\u20320\\cf1 x" << "{18 宋体}你x";
        QTest::newRow("skipping stops at a group end") << "{\\uc3\\u20320?}x" << "{18 宋体}你x";
        QTest::newRow("negative unicode and surrogate pairs")
            << "\\u-3913?\\u-10179?\\u-8704?" << QStringLiteral("{18 宋体}\uF0B7\U0001F600");
        // 99999 is above 0xFFFF, so it becomes U+FFFD; the "?" is skipped as the fallback and "a"
        // is kept.
        QTest::newRow("unicode out of range") << "\\u99999?a" << "{18 宋体}\uFFFDa";
        QTest::newRow("unicode without number") << "\\u x" << "{18 宋体}x";
        QTest::newRow("unterminated escape") << "ab\\'" << "{18 宋体}ab";
        // A single hex digit does not form an escape, and the digit stays as text.
        QTest::newRow("escape with one hex digit") << "ab\\'4" << "{18 宋体}ab4";
        // A group that starts with \* followed by an unknown word is skipped whole, text included.
        QTest::newRow("ignorable destination") << "{\\*\\unknown secret}visible" << "{18 宋体}visible";
        QTest::newRow("unknown word") << "\\foo12 text" << "{18 宋体}text";
        QTest::newRow("stylesheet and info skipped")
            << "{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}x" << "{18 宋体}x";
        // Only the \fldrslt part of a field gives text; the \fldinst instruction is dropped.
        QTest::newRow("field result is text")
            << "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}" << "{18 宋体}link";
        QTest::newRow("list bullet text skipped") << "{\\pntext\\f0 1.\\tab}item" << "{18 宋体}item";
        // The three characters after the delimiter of \bin3, a brace, a brace and a backslash, are
        // raw data and skipped, so the "b" that follows is text rather than the end of \b.
        QTest::newRow("bin skips binary data") << "a\\bin3 }{\\b" << "{18 宋体}ab";
        // Once the outermost group closes, later text and groups are ignored.
        QTest::newRow("text after the document is ignored") << "a}b{c}" << "{18 宋体}a";
    }
    void controlWords()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // The closing brace matches the "{\rtf1" that opens the head.
        QCOMPARE(describe(readRtf(head + body + QStringLiteral("}"))), expected);
    }

    void notRtfIsPlainText()
    {
        QCOMPARE(plainTextOfRtf(QStringLiteral("one\ntwo\r\nthree")), QStringLiteral("one\r\ntwo\r\nthree"));
        QCOMPARE(plainTextOfRtf(QString()), QString());
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("data");
        // Hex digits may be split by spaces and line breaks; the eight digits give 4 bytes.
        QTest::newRow("png in hex") << "{\\pict\\pngblip\\picw2\\pich3\\picwgoal30\\pichgoal45 8950 4e\r\n47}"
                                    << "{18 宋体}a[png 4 bytes]{18 宋体}b" << QByteArray("\x89PNG");
        // Bytes after \bin, even a closing brace, are picture data, so the group ends only at the
        // following brace.
        QTest::newRow("jpeg in binary") << QString::fromLatin1("{\\pict\\jpegblip\\bin3 \xff\xd8}}")
                                        << "{18 宋体}a[jpeg 3 bytes]{18 宋体}b" << QByteArray("\xff\xd8}");
        QTest::newRow("dib") << "{\\pict\\dibitmap0 2800}" << "{18 宋体}a[dib 2 bytes]{18 宋体}b"
                             << QByteArray("\x28\x00", 2);
        // The \shppict picture is read and the \nonshppict alternative skipped, so exactly one
        // picture appears.
        QTest::newRow("shppict read, nonshppict skipped")
            << "{\\*\\shppict{\\pict\\pngblip 0102}}{\\nonshppict{\\pict\\wmetafile8 0304}}"
            << "{18 宋体}a[png 2 bytes]{18 宋体}b" << QByteArray("\x01\x02");
        QTest::newRow("unknown picture format dropped") << "{\\pict\\macpict 0102}" << "{18 宋体}ab" << QByteArray();
        QTest::newRow("picture with no data dropped") << "{\\pict\\pngblip}" << "{18 宋体}ab" << QByteArray();
    }
    void pictures()
    {
        QFETCH(QString, group);
        QFETCH(QString, expected);
        QFETCH(QByteArray, data);
        // The text "a" comes before the group, so any picture is inline 1 of paragraph 0.
        const RichDocument doc = readRtf(head + QStringLiteral("a") + group + QStringLiteral("b}"));
        QCOMPARE(describe(doc), expected);
        if (!data.isEmpty()) {
            QCOMPARE(doc.paragraphs[0].inlines[1].picture.data, data);
            // A picture stands as U+FFFC in the plain text.
            QCOMPARE(doc.plainText(), QStringLiteral("a\uFFFCb"));
        }
    }

    void pictureSizes()
    {
        const RichDocument doc = readRtf(
            head + QStringLiteral("{\\pict\\pngblip\\picw2\\pich3\\picwgoal30\\pichgoal45 8950}}"));
        // \picw and \pich give the size in pixels, \picwgoal and \pichgoal the size in twips.
        const RichPicture &p = doc.paragraphs[0].inlines[0].picture;
        QCOMPARE(p.widthPx, 2);
        QCOMPARE(p.heightPx, 3);
        QCOMPARE(p.widthTwips, 30);
        QCOMPARE(p.heightTwips, 45);
    }

    void objectKeptWhole()
    {
        const QString group = QStringLiteral("{\\object\\objemb\\objw100\\objh200{\\*\\objclass Package}"
                                             "{\\*\\objdata %1}{\\result{\\pict\\wmetafile8 0102}}}")
                                  .arg(hex(makeOlePackage(QStringLiteral("笔记.txt"), "hello")));
        const RichDocument doc = readRtf(head + QStringLiteral("x") + group + QStringLiteral("y}"));
        // The \result picture adds no inline of its own; the object shows its class and the file
        // name read from the package.
        QCOMPARE(describe(doc), QStringLiteral("{18 宋体}x[object Package 笔记.txt]{18 宋体}y"));
        const RichObject &o = doc.paragraphs[0].inlines[1].object;
        // sourceRtf keeps the group's exact text, objdata and result included.
        QCOMPARE(o.sourceRtf, group);
        QCOMPARE(o.fileData, QByteArray("hello"));
        QCOMPARE(o.widthTwips, 100);
        QCOMPARE(o.heightTwips, 200);
    }

    void foreignObjectKeptWithoutFile()
    {
        // A class other than Package keeps its source text but gets no file name, so describe
        // shows an empty name.
        const QString group = QStringLiteral("{\\object\\objemb{\\*\\objclass Excel.Sheet.8}{\\*\\objdata 0105}}");
        const RichDocument doc = readRtf(head + group + QStringLiteral("}"));
        QCOMPARE(describe(doc), QStringLiteral("[object Excel.Sheet.8 ]"));
        QCOMPARE(doc.paragraphs[0].inlines[0].object.sourceRtf, group);
    }

    void objectAfterTextInItsGroup()
    {
        const RichDocument doc = readRtf(head + QStringLiteral("{a\\par b\\object{\\*\\objclass C}}c}"));
        QCOMPARE(describe(doc), QStringLiteral("{18 宋体}a¶{18 宋体}b[object C ]{18 宋体}c"));
        // The object begins after "b" inside a group; its sourceRtf is the group rebuilt from
        // \object on, without the text and \par before it.
        QCOMPARE(doc.paragraphs[1].inlines[1].object.sourceRtf, QStringLiteral("{\\object{\\*\\objclass C}}"));
    }

    void packageParserRejectsTruncation()
    {
        const QByteArray package = makeOlePackage(QStringLiteral("a.bin"), QByteArray(100, 'x'));
        QString name;
        QByteArray data;
        QVERIFY(parseOlePackage(package, &name, &data));
        QCOMPARE(name, QStringLiteral("a.bin"));
        QCOMPARE(data.size(), 100);
        // Every cut prefix, from empty to 60 bytes, must be refused; the failure message names the
        // cut length.
        for (qsizetype cut : {0, 8, 20, 40, 60})
            QVERIFY2(!parseOlePackage(package.left(cut), &name, &data), qPrintable(QString::number(cut)));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("plain");
        QTest::newRow("missing closing braces") << head + "a{\\b b{\\i c" << "abc";
        // The first closing brace ends the document, so the extra braces and "x" give no text.
        QTest::newRow("extra closing braces at the start") << "{\\rtf1}}}x" << "";
        // A \bin length far beyond the input consumes everything after it.
        QTest::newRow("huge bin") << head + "a\\bin2147483647 xyz" << "a";
        QTest::newRow("huge parameter") << head + "\\fs99999999999999999999 a\\u-99999999999999 b" << "a\uFFFD";
        QTest::newRow("ends in a backslash") << head + "a\\" << "a";
        // A final \par still produces a second, empty paragraph, hence the trailing \r\n.
        QTest::newRow("ends in a control word") << head + "a\\par" << "a\r\n";
        // The unfinished picture is dropped, while the text before it is kept.
        QTest::newRow("unclosed picture") << head + "a{\\pict\\pngblip 0102" << "a";
        QTest::newRow("unclosed object") << head + "a{\\object{\\*\\objdata 01" << "a";
        QTest::newRow("broken font table") << "{\\rtf1{\\fonttbl{\\f0\\fcharset134 \\'cb" << "";
        // Even with the font name written without a space, the body's escapes still decode with
        // the font's charset 134.
        QTest::newRow("font name in an unknown code page") << "{\\rtf1{\\fonttbl{\\f0\\fcharset134\\'cb;}}\\f0\\'c4\\'e3}"
                                                           << "你";
        // With an unknown \ansicpg, \'e9 is still read as U+00E9.
        QTest::newRow("ansicpg nonsense") << "{\\rtf1\\ansicpg77777 \\'e9}" << "\u00E9";
        // A lead byte with no trail byte before the group ends becomes U+FFFD.
        QTest::newRow("lone lead byte") << head + "{\\'c4}x" << "\uFFFDx";
        // A control word of 100 letters is dropped whole, and the text after it is kept.
        QTest::newRow("long control word") << head + "\\" + QString(100, QLatin1Char('a')) + " b" << "b";
    }
    void badInput()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, plain);
        QCOMPARE(readRtf(rtf).plainText(), plain);
    }

    void deepNesting()
    {
        const int depth = 10000;
        // "deep" sits 10000 groups down and is lost, while "after" at the outer level is still
        // read.
        const QString rtf = head + QString(depth, QLatin1Char('{')) + QStringLiteral("deep")
                            + QString(depth, QLatin1Char('}')) + QStringLiteral("after}");
        QCOMPARE(readRtf(rtf).plainText(), QStringLiteral("after"));
        const QString shallow = head + QString(100, QLatin1Char('{')) + QStringLiteral("x")
                                + QString(100, QLatin1Char('}')) + QStringLiteral("}");
        // At a depth of 100 the text is kept, so the depth limit lies between 100 and 10000.
        QCOMPARE(readRtf(shallow).plainText(), QStringLiteral("x"));
    }

    // Groups nested far deeper than any stack could follow are skipped without running away (the
    // time for large inputs of every shape is measured by the rich-text benchmark).
    void deeplyNestedGroups()
    {
        const qsizetype depth = 1'000'000;
        // A million unclosed braces follow "a"; only "a" is read, and the call must return.
        QCOMPARE(readRtf(QStringLiteral("{\\rtf1 a") + QString(depth, QLatin1Char('{')) + QStringLiteral("x")).plainText(),
                 QStringLiteral("a"));
    }
};

QTEST_GUILESS_MAIN(RtfReaderTest)
#include "rtf_reader_test.moc"

/*
 * Tests RichTextBox against the RTF reader and writer. The fixtures are templateRtf lessons and
 * hand-made bodies wrapped by rtf(). The plain text the box reports writes each paragraph break as
 * "\r\n", a line break as '\v' and each picture or object as U+FFFC, and select, find and
 * characterAt all count positions in that text. Selection queries return nullopt when the
 * selection mixes values, and the setters apply one value across the whole selection. Other tests
 * cover locking, inserted pictures and embedded files and how they survive an RTF round trip, the
 * signal on double-clicking an object, and printing to PDF.
 */
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"
#include "gui/widgets/rich_text_box.h"
#include "core/richtext/template_lessons.h"
#include "support/temp_env.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

using namespace lirra;
using lirra::test::templateRtf;
using lirra::gui::RichTextBox;
using lirra::test::TempEnv;

namespace {

const QString head = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f1\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs18 ");

// The closing brace ends the group that head opens.
QString rtf(const QString &body) { return head + body + QStringLiteral("}"); }

// The picture is encoded to PNG in memory, so the test needs no file.
QByteArray pngBytes(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// qFatal ends the whole test run if the file cannot be written in full.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture");
    return path;
}

} // namespace

class RichTextBoxTest : public QObject {
    Q_OBJECT
private slots:
    void templateLessonShowsRedMarkAndBlueText()
    {
        RichTextBox box;
        box.setTextRtf(templateRtf(0));
        // Each paragraph ends in "\r\n", including the last.
        QCOMPARE(box.text(), QStringLiteral("【000:000】\r\n\r\n<备注>\r\n\r\n"));
        // The mark 【000:000】 is nine characters long.
        box.select(0, 9);
        QCOMPARE(box.selectedText(), QStringLiteral("【000:000】"));
        QCOMPARE(box.selectionColor(), std::optional<QColor>(QColor(255, 0, 0)));
        QCOMPARE(box.selectionFontName(), std::optional<QString>(QStringLiteral("宋体")));
        QCOMPARE(box.selectionFontSize(), std::optional<double>(9));
        // 9 characters plus two "\r\n" pairs gives 13. find also selects the match, so the colour
        // reported is the note's blue.
        QCOMPARE(box.find(QStringLiteral("<备注>")), 13);
        QCOMPARE(box.selectionColor(), std::optional<QColor>(QColor(0, 0, 255)));
        // Positions 0 to 17 cover the red mark and the blue note together, so no single colour is
        // reported.
        box.select(0, 17);
        QCOMPARE(box.selectionColor(), std::nullopt);
    }

    void templatesRoundTrip_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("lesson") << templateRtf(0);
        QTest::newRow("mark") << templateRtf(1);
        QTest::newRow("every attribute")
            << rtf("\\qc\\b\\i\\ul\\strike\\cf1\\f1\\fs28 A\\plain\\f0\\fs18 b\\tab c\\line d\\par\\pard\\qr "
                   "\\'c4\\'e3\\u-10179?\\u-8704?\\par\\pard\\qj j\\par ");
    }
    void templatesRoundTrip()
    {
        QFETCH(QString, source);
        RichTextBox box;
        box.setTextRtf(source);
        // The box must hold the same document the reader builds, and write exactly what the writer
        // makes from it, so loading into the box adds and drops nothing.
        QVERIFY(box.richDocument() == readRtf(source));
        QCOMPARE(box.textRtf(), writeRtf(readRtf(source)));
    }

    void positionsCountLineBreaksAsTwo()
    {
        RichTextBox box;
        box.setTextRtf(rtf("ab\\par cd\\par\\par x\\line y\\par \\'a1\\'be001:23\\'a1\\'bf tail"));
        const QString plain = QStringLiteral("ab\r\ncd\r\n\r\nx\vy\r\n【001:23】 tail");
        QCOMPARE(box.text(), plain);
        // The mark starts at 4 + 4 + 2 + 5 = 15 ("ab\r\n", "cd\r\n", "\r\n", "x\vy\r\n").
        // "【001:23】" is 8 characters.
        QCOMPARE(box.find(QStringLiteral("【001:23】")), plain.indexOf(QStringLiteral("【")));
        QCOMPARE(box.selectionStart(), 15);
        QCOMPARE(box.selectionLength(), 8);
        // "replace the 7 characters after 【" (here an old 6-character mark gains its tenths digit)
        box.select(16, 6);
        box.replaceSelection(QStringLiteral("001:230"));
        QCOMPARE(box.text(), QStringLiteral("ab\r\ncd\r\n\r\nx\vy\r\n【001:230】 tail"));
        QCOMPARE(box.selectionStart(), 23);
        QCOMPARE(box.selectionLength(), 0);

        // CR and LF count as two positions, so four characters from 1 reach 'c'.
        box.select(1, 4);
        QCOMPARE(box.selectedText(), QStringLiteral("b\r\nc"));
        QCOMPARE(box.selectionLength(), 4);
        // A start between CR and LF moves back to 2, the end of the first paragraph.
        box.select(3, 1); // from between CR and LF: the end of the first paragraph
        QCOMPARE(box.selectionStart(), 2);
        // The first double break begins right after "ab\r\ncd", at 6.
        QCOMPARE(box.find(QStringLiteral("\r\n\r\n")), 6);
        QCOMPARE(box.selectedText(), QStringLiteral("\r\n\r\n"));
        // find is case-insensitive unless told otherwise. It finds nothing before the start
        // position it is given.
        QCOMPARE(box.find(QStringLiteral("CD"), 0, Qt::CaseSensitive), -1);
        QCOMPARE(box.find(QStringLiteral("CD")), 4);
        QCOMPARE(box.find(QStringLiteral("ab"), 1), -1);
        // A start past the end is clamped to the text length.
        box.select(1000, 5);
        QCOMPARE(box.selectionStart(), int(box.text().size()));
    }

    void mixedSelections()
    {
        RichTextBox box;
        // The space after \cf0 only ends the control word, so the text is "bold
        // plainbig\r\ncentre". Of it, "bold" is bold and red, "big" is italic at 14 pt, and the
        // second paragraph is centred.
        box.setTextRtf(rtf("\\b\\cf1 bold\\b0\\cf0  plain\\i\\fs28 big\\par\\qc centre"));
        box.select(0, 4);
        QCOMPARE(box.selectionBold(), std::optional<bool>(true));
        QCOMPARE(box.selectionColor(), std::optional<QColor>(QColor(255, 0, 0)));
        box.select(0, 9);
        QCOMPARE(box.selectionBold(), std::nullopt);
        QCOMPARE(box.selectionColor(), std::nullopt);
        QCOMPARE(box.selectionItalic(), std::optional<bool>(false));
        QCOMPARE(box.selectionFontSize(), std::optional<double>(9));
        // The span 4 to 13 reaches the italic 14-pt "big". The span 4 to 16 reaches past the
        // 15-character first paragraph into the centred one.
        box.select(4, 9);
        QCOMPARE(box.selectionItalic(), std::nullopt);
        QCOMPARE(box.selectionFontSize(), std::nullopt);
        QCOMPARE(box.selectionAlignment(), std::optional<Qt::Alignment>(Qt::AlignLeft));
        box.select(4, 12);
        QCOMPARE(box.selectionAlignment(), std::nullopt);

        // A toggle on a mixed selection sets the attribute everywhere.
        box.select(0, 9);
        // On a mixed selection value_or(false) yields false, so the toggle turns bold on
        // everywhere.
        box.setSelectionBold(!box.selectionBold().value_or(false));
        QCOMPARE(box.selectionBold(), std::optional<bool>(true));
        box.setSelectionUnderline(true);
        box.setSelectionStrikethrough(true);
        box.setSelectionColor(QColor(128, 0, 128));
        box.setSelectionFontSize(14);
        box.setSelectionFontName(QStringLiteral("Arial"));
        box.setSelectionAlignment(Qt::AlignRight);
        // Once every attribute is the same, the nine characters read back as a single inline run.
        // halfPoints 28 is 14 pt. Alignment changes only paragraph 0, so paragraph 1 stays
        // centred.
        const RichDocument doc = readRtf(box.textRtf());
        const TextFormat &f = doc.paragraphs[0].inlines[0].format;
        QCOMPARE(doc.paragraphs[0].inlines[0].text, QStringLiteral("bold plai"));
        QVERIFY(f.bold && f.underline && f.strikethrough && !f.italic);
        QCOMPARE(f.halfPoints, 28);
        QCOMPARE(f.fontName, QStringLiteral("Arial"));
        QVERIFY(f.color == (RgbColor{128, 0, 128}));
        QCOMPARE(doc.paragraphs[0].alignment, RichParagraph::Alignment::Right);
        QCOMPARE(doc.paragraphs[1].alignment, RichParagraph::Alignment::Center);
    }

    void emptySelectionSetsTheTypingFormat()
    {
        RichTextBox box;
        box.setTextRtf(rtf("ab"));
        // With an empty selection, the setter changes the format for the next typing. The typed
        // 'c' is bold and "ab" stays plain.
        box.setSelectionStart(2);
        box.setSelectionBold(true);
        QCOMPARE(box.selectionBold(), std::optional<bool>(true));
        box.replaceSelection(QStringLiteral("c"));
        box.select(2, 1);
        QCOMPARE(box.selectionBold(), std::optional<bool>(true));
        box.select(0, 2);
        QCOMPARE(box.selectionBold(), std::optional<bool>(false));
    }

    void lockedBoxTakesNoEdits()
    {
        RichTextBox box;
        box.setTextRtf(rtf("text"));
        // A locked box ignores typed text, but Shift+Right still extends the selection.
        box.setLocked(true);
        box.setSelectionStart(0);
        QTest::keyClicks(&box, QStringLiteral("xy"));
        QCOMPARE(box.text(), QStringLiteral("text"));
        QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(box.selectionLength(), 1);
        box.setLocked(false);
        box.setSelectionStart(0);
        QTest::keyClicks(&box, QStringLiteral("xy"));
        QCOMPARE(box.text(), QStringLiteral("xytext"));
    }

    void characterUnderAPoint()
    {
        RichTextBox box;
        box.resize(400, 300);
        box.setTextRtf(rtf("first line\\par second"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (int position : {0, 3, 12, 17}) {
            QTextCursor c(box.document());
            c.setPosition(box.toDocumentPosition(position));
            const QRect caret = box.cursorRect(c);
            // Two pixels right of the caret falls inside the character at that position.
            const QPoint inside(caret.x() + 2, caret.center().y()); // just right of the caret
            QCOMPARE(box.characterAt(inside), position);
        }
        QCOMPARE(box.text().mid(17, 1), QStringLiteral("d"));
        // A box that was never shown finds no character and returns -1.
        QCOMPARE(RichTextBox().characterAt(QPoint(5, 5)), -1);
    }

    void picturesAndObjectsSurvive()
    {
        TempEnv env;
        const QByteArray png = pngBytes(4, 3, Qt::red);
        RichTextBox box;
        // The hex PNG has a goal width of 60 twips and becomes a single U+FFFC.
        box.setTextRtf(rtf(QStringLiteral("a{\\pict\\pngblip\\picw4\\pich3\\picwgoal60\\pichgoal45 %1}b")
                               .arg(QString::fromLatin1(png.toHex()))));
        QCOMPARE(box.text(), QStringLiteral("a\uFFFCb"));

        box.setSelectionStart(3);
        QImage bmp(5, 5, QImage::Format_RGB32);
        bmp.fill(Qt::green);
        const QString bmpPath = env.file(QStringLiteral("green.bmp"));
        QVERIFY(bmp.save(bmpPath, "BMP"));
        QVERIFY(box.insertPicture(bmpPath));
        // A file that is not a picture, or a missing file, returns false and adds nothing, so the
        // text gains only two U+FFFC.
        QVERIFY(!box.insertPicture(writeFile(env.dir.path(), QStringLiteral("not.png"), "not a picture")));
        QVERIFY(box.embedFile(writeFile(env.dir.path(), QStringLiteral("课文.txt"), "lesson notes")));
        QVERIFY(!box.embedFile(env.file(QStringLiteral("missing.txt"))));
        QCOMPARE(box.text(), QStringLiteral("a\uFFFCb\uFFFC\uFFFC"));

        const RichDocument back = readRtf(box.textRtf());
        const QList<RichInline> &items = back.paragraphs[0].inlines;
        // The five inlines are "a", the loaded picture, "b", the inserted picture and the embedded
        // file.
        QCOMPARE(items.size(), 5);
        // The loaded picture keeps its PNG bytes and its goal width.
        QCOMPARE(items[1].picture.data, png);
        QCOMPARE(items[1].picture.widthTwips, 60);
        // The inserted BMP is stored in PNG format and still decodes to green.
        QCOMPARE(items[3].picture.format, RichPicture::Format::Png);
        QCOMPARE(QImage::fromData(items[3].picture.data).pixelColor(2, 2), QColor(Qt::green));
        QCOMPARE(items[4].kind, RichInline::Kind::Object);
        QCOMPARE(items[4].object.fileName, QStringLiteral("课文.txt"));
        QCOMPARE(items[4].object.fileData, QByteArray("lesson notes"));

        // Read back into a box, the object is still the same file and is written back unchanged.
        RichTextBox again;
        again.setTextRtf(box.textRtf());
        // An object that was read back in must be written out byte for byte as before.
        QCOMPARE(again.textRtf(), writeRtf(back));
    }

    void doubleClickOpensTheObject()
    {
        TempEnv env;
        RichTextBox box;
        box.resize(400, 300);
        // The box holds only the object. The caret rect at 0 puts a point ten pixels to its right
        // on the object, and the signal carries the file's name and bytes.
        QVERIFY(box.embedFile(writeFile(env.dir.path(), QStringLiteral("a.txt"), "data")));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy spy(&box, &RichTextBox::objectActivated);
        QTextCursor c(box.document());
        const QRect caret = box.cursorRect(c);
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, QPoint(caret.x() + 10, caret.center().y()));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("a.txt"));
        QCOMPARE(spy[0][1].toByteArray(), QByteArray("data"));
    }

    void printsSelectionOrWholeText()
    {
        TempEnv env;
        RichTextBox box;
        box.setTextRtf(templateRtf(0));
        // The first pass prints the whole text. The second selects the nine-character mark first.
        // Both passes only check that a non-empty PDF was written.
        for (bool selection : {false, true}) {
            if (selection)
                box.select(0, 9);
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString path = env.file(selection ? QStringLiteral("selection.pdf") : QStringLiteral("all.pdf"));
            printer.setOutputFileName(path);
            box.printTo(&printer);
            QVERIFY(QFileInfo(path).size() > 0);
        }
    }
};

QTEST_MAIN(RichTextBoxTest)
#include "rich_text_box_test.moc"

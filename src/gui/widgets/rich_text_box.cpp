/*
 * Converts between the box's QTextDocument and RichDocument or RTF through the conversion helpers.
 * It maps every position the box exposes between the document's one-character paragraph breaks and
 * the CR LF pairs of text(). The selection readers walk the fragments inside the selection and
 * give nullopt as soon as two of them differ. The setters merge a format into the selection and
 * into the format used for the next typed text. Pictures and files are read whole and inserted as
 * image formats that carry their rich data; double-clicking such an object emits its file name and
 * bytes.
 */
#include "gui/widgets/rich_text_box.h"

#include "core/common/song_ti.h"
#include "core/common/atomic_file.h"
#include "core/common/twips.h"
#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"
#include "gui/widgets/text_document_conversion.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace lirra::gui {

namespace {


} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Text that has no font of its own is shown in SongTi at 9 points.
    document()->setDefaultFont(QFont(SongTi, 9));
}

QString RichTextBox::textRtf() const { return writeRtf(richDocument()); }

void RichTextBox::setTextRtf(const QString &rtf) { setRichDocument(readRtf(rtf)); }

RichDocument RichTextBox::richDocument() const { return richDocumentOf(document()); }

void RichTextBox::setRichDocument(const RichDocument &richDocument)
{
    fillTextDocument(document(), richDocument);
    // A new cursor on the document sits at position 0, so after a load the caret is at the start
    // and nothing is selected.
    QTextCursor cursor(document());
    setTextCursor(cursor);
}

QString RichTextBox::text() const
{
    QString out;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // The separator comes before every block except the first, so n paragraphs give n-1 CR LF
        // pairs, and an empty document gives an empty string.
        if (block != document()->begin())
            out += QLatin1String("\r\n");
        QString line = block.text();
        // A soft line break inside a paragraph comes out as a vertical tab, which replaceSelection
        // turns back into a line separator.
        line.replace(QChar(QChar::LineSeparator), QLatin1Char('\v'));
        out += line;
    }
    return out;
}

void RichTextBox::setText(const QString &text)
{
    // Selecting everything and replacing it makes the new text take the current character format;
    // an empty string clears the document.
    selectAll();
    replaceSelection(text);
}

int RichTextBox::toTextPosition(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(std::max(documentPosition, 0));
    // Each block before the one holding the position adds one character (the LF after the CR).
    // Example: with paragraphs "ab" and "cd", document position 4 ('d') is in block 1, so it gives
    // 5, the index of 'd' in "ab\r\ncd".
    return documentPosition + std::max(block.blockNumber(), 0);
}

int RichTextBox::toDocumentPosition(int textPosition) const
{
    // The block whose text starts at or before textPosition: block k starts at its document
    // position + k (each earlier break is one character longer in the text).
    int low = 0;
    int high = document()->blockCount() - 1;
    textPosition = std::max(textPosition, 0);
    while (low < high) {
        // mid rounds up, so low = mid always moves forward and the loop cannot stall when high =
        // low + 1. It ends with low at the last block whose text start is at or before
        // textPosition.
        const int mid = (low + high + 1) / 2;
        if (document()->findBlockByNumber(mid).position() + mid <= textPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(low);
    const int offset = textPosition - (block.position() + low);
    // Clamping to length-1 sends a position on the LF, or past the paragraph's text, to the end of
    // that paragraph. Example: with "ab" and "cd", text position 3 (the LF) finds block 0, offset
    // 3, clamped to 2, which is the end of "ab".
    return block.position() + std::min(offset, block.length() - 1);
}

int RichTextBox::selectionStart() const { return toTextPosition(textCursor().selectionStart()); }

int RichTextBox::selectionLength() const
{
    const QTextCursor c = textCursor();
    // Both ends are converted, so a selection that spans one break counts it as two characters.
    return toTextPosition(c.selectionEnd()) - toTextPosition(c.selectionStart());
}

// The selected text is cut out of text(), so paragraph breaks inside it come out as CR LF.
QString RichTextBox::selectedText() const { return text().mid(selectionStart(), selectionLength()); }

void RichTextBox::select(int start, int length)
{
    QTextCursor c(document());
    const int plainStart = std::max(start, 0);
    c.setPosition(toDocumentPosition(plainStart));
    c.setPosition(toDocumentPosition(plainStart + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextBox::setSelectionStart(int position) { select(position, 0); }

// The start is read before anything moves, so the lower end of the current selection stays as the
// anchor.
void RichTextBox::setSelectionLength(int length) { select(selectionStart(), length); }

void RichTextBox::replaceSelection(const QString &text)
{
    QString normalized = text;
    // CR LF is replaced first; otherwise its CR and its LF would each start a paragraph. Example:
    // "a\r\nb" becomes "a\nb", one break.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QLatin1Char('\v'), QChar(QChar::LineSeparator));
    QTextCursor c = textCursor();
    // insertText replaces the selection and uses the cursor's current character format.
    c.insertText(normalized);
    setTextCursor(c);
}

template <typename T, typename Get>
std::optional<T> RichTextBox::uniformCharValue(Get get) const
{
    const QTextCursor c = textCursor();
    // With no selection, the value is that of the format at the caret.
    if (!c.hasSelection())
        return get(c.charFormat());
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment that lies only partly inside the selection still counts; only fragments
            // wholly before or after it are skipped. Example: for the selection [5,8), a fragment
            // at [0,5) is skipped and one at [3,6) counts.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const T v = get(fragment.charFormat());
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    if (!value)
        return get(c.charFormat()); // only paragraph breaks selected
    return value;
}

std::optional<bool> RichTextBox::selectionBold() const
{
    // Any weight from DemiBold up reads as bold, while setSelectionBold writes Bold or Normal.
    return uniformCharValue<bool>([](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; });
}

std::optional<bool> RichTextBox::selectionItalic() const
{
    return uniformCharValue<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

std::optional<bool> RichTextBox::selectionUnderline() const
{
    return uniformCharValue<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

std::optional<bool> RichTextBox::selectionStrikethrough() const
{
    return uniformCharValue<bool>([](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

std::optional<QColor> RichTextBox::selectionColor() const
{
    const QColor automatic = palette().color(QPalette::Text);
    return uniformCharValue<QColor>([automatic](const QTextCharFormat &f) {
        // Text with no foreground brush reads as the palette's text color, so default-colored text
        // and text explicitly set to that color compare as equal.
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                   ? f.foreground().color()
                   : automatic;
    });
}

std::optional<QString> RichTextBox::selectionFontName() const
{
    const QTextDocument *doc = document();
    return uniformCharValue<QString>(
        [doc](const QTextCharFormat &f) { return textFormatOf(f, doc).fontName; });
}

std::optional<double> RichTextBox::selectionFontSize() const
{
    const QTextDocument *doc = document();
    return uniformCharValue<double>(
        [doc](const QTextCharFormat &f) { return textFormatOf(f, doc).halfPoints / 2.0; });
}

std::optional<Qt::Alignment> RichTextBox::selectionAlignment() const
{
    const QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    std::optional<Qt::Alignment> value;
    for (QTextBlock block = document()->findBlock(c.selectionStart()); block.isValid(); block = block.next()) {
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Any alignment without a center, right or justify flag counts as left, so AlignLeft,
        // AlignLeading and an unset alignment all compare as equal.
        const Qt::Alignment normalized = (a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)) ? a
                                                                                                      : Qt::AlignLeft;
        if (!value)
            value = normalized;
        else if (*value != normalized)
            return std::nullopt;
        // Every block from the first the selection touches to the one holding its end is checked;
        // a bare caret checks only its own block.
        if (block == last)
            break;
    }
    return value;
}

void RichTextBox::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor c = textCursor();
    if (c.hasSelection())
        c.mergeCharFormat(format);
    // The format is also merged into the current character format, so text typed next takes it
    // too.
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionBold(bool on)
{
    QTextCharFormat f;
    // Turning bold off writes Normal weight explicitly, so it overrides a bold weight in the text.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void RichTextBox::setSelectionItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void RichTextBox::setSelectionUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

void RichTextBox::setSelectionStrikethrough(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

void RichTextBox::setSelectionColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeFormat(f);
}

void RichTextBox::setSelectionFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeFormat(f);
}

void RichTextBox::setSelectionFontSize(double points)
{
    // A size of zero or below is ignored and nothing changes.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
}

void RichTextBox::setSelectionAlignment(Qt::Alignment alignment)
{
    QTextCursor c = textCursor();
    QTextBlockFormat f;
    f.setAlignment(alignment);
    // The block format is merged into every paragraph the selection touches, the same set that
    // selectionAlignment reads.
    c.mergeBlockFormat(f);
}

int RichTextBox::find(const QString &needle, int from, Qt::CaseSensitivity cs)
{
    // An empty needle returns -1 and leaves the selection as it is, as does a search that finds
    // nothing.
    if (needle.isEmpty())
        return -1;
    // The search runs over text(), so found is already a text position that select() accepts, and
    // a needle containing CR LF can match a paragraph break.
    const int found = static_cast<int>(text().indexOf(needle, std::max(from, 0), cs));
    if (found >= 0)
        select(found, static_cast<int>(needle.size()));
    return found;
}

void RichTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool RichTextBox::isLocked() const { return isReadOnly(); }

int RichTextBox::characterAt(const QPoint &viewportPoint) const
{
    if (document()->isEmpty())
        return -1;
    // Adding the scroll offsets turns the viewport point into document coordinates for the
    // layout's hit test.
    const QPointF point(viewportPoint.x() + horizontalScrollBar()->value(),
                        viewportPoint.y() + verticalScrollBar()->value());
    // A fuzzy hit gives the nearest gap between characters; the line loop below narrows it with
    // CursorOnCharacter to the character under the point.
    const int hit = document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (hit < 0)
        return -1;
    const QTextBlock block = document()->findBlock(hit);
    const QTextLayout *layout = block.layout();
    int position = hit;
    if (layout) {
        const QPointF inBlock = point - layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A point below the last line counts as being on the last line.
            if (inBlock.y() < line.y() + line.height() || i == layout->lineCount() - 1) {
                position = block.position() + line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
                break;
            }
        }
    }
    // The break after a paragraph is no character of it.
    position = std::min(position, block.position() + std::max(block.length() - 2, 0));
    return toTextPosition(position);
}

bool RichTextBox::insertPicture(const QString &path)
{
    QByteArray bytes;
    // The file is read whole, up to MaxSmallFileBytes; a read failure returns false before
    // anything is inserted.
    if (!readWholeFile(path, &bytes, nullptr, MaxSmallFileBytes))
        return false;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QByteArray kind = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    RichPicture picture;
    // PNG and JPEG bytes are stored unchanged; any other format Qt can decode is encoded again as
    // PNG.
    if (kind == "png") {
        picture.format = RichPicture::Format::Png;
        picture.data = bytes;
    } else if (kind == "jpeg" || kind == "jpg") {
        picture.format = RichPicture::Format::Jpeg;
        picture.data = bytes;
    } else {
        picture.format = RichPicture::Format::Png;
        QBuffer png(&picture.data);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }
    picture.widthPx = image.width();
    picture.heightPx = image.height();
    picture.widthTwips = toTwips(image.width());
    picture.heightTwips = toTwips(image.height());
    QTextCursor c = textCursor();
    QTextImageFormat f = pictureFormat(document(), picture);
    // The image takes on the character format at the caret in addition to its picture properties.
    f.merge(c.charFormat());
    c.insertImage(f);
    setTextCursor(c);
    return true;
}

bool RichTextBox::embedFile(const QString &path)
{
    RichObject object;
    if (!QFileInfo(path).isFile() || !readWholeFile(path, &object.fileData, nullptr, MaxSmallFileBytes))
        return false;
    object.className = QStringLiteral("Package");
    object.fileName = QFileInfo(path).fileName();
    QTextCursor c = textCursor();
    QTextImageFormat f = objectFormat(document(), object);
    // objectFormat is first called only to learn the size of the icon it shows; that size in
    // pixels, turned into twips, is then stored and the format is built again with it.
    object.widthTwips = static_cast<int>(f.width() * TwipsPerPixel);
    object.heightTwips = static_cast<int>(f.height() * TwipsPerPixel);
    f = objectFormat(document(), object);
    f.merge(c.charFormat());
    c.insertImage(f);
    setTextCursor(c);
    return true;
}

void RichTextBox::printTo(QPrinter *printer) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        document()->print(printer);
        return;
    }
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    // The selection is copied into a temporary document that has the same default font, so
    // unformatted text prints as it is shown in the box.
    QTextCursor(&selection).insertFragment(c.selection());
    selection.print(printer);
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    // The gap at the click may lie before or after the object, so the character on each side of it
    // is tried.
    for (int position : {at.position(), at.position() - 1}) {
        if (position < 0)
            continue;
        QTextCursor probe(document());
        probe.setPosition(position);
        // Selecting one character makes charFormat that of the character at position.
        probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        RichObject object;
        if (objectOfFormat(probe.charFormat(), &object)) {
            emit objectActivated(object.fileName, object.fileData);
            return;
        }
    }
    // Away from any object, the base class's double-click word selection applies.
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    // The base class handles the press first, so the caret has already moved when the signal is
    // emitted.
    QTextEdit::mousePressEvent(event);
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    emit mouseMoved(event->buttons(), event->position().toPoint());
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

} // namespace lirra::gui

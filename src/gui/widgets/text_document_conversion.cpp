/*
 * Converts between the core's RichDocument model and a QTextDocument in both directions. Writing
 * runs fillTextDocument or replaceBlocks, then insertParagraphs, then insertInlines, which turns
 * text runs into formatted text and pictures or objects into image characters through
 * pictureFormat and objectFormat. Those two register a freshly named image resource with the
 * document and keep the model's value in a user property of the format. Reading runs
 * richDocumentOf, then richParagraphOf, which takes that stored value back when present and
 * otherwise re-encodes the document's image resource as PNG. charFormatOf and textFormatOf
 * translate character formats each way, and the two property ids tie the directions together.
 */
#include "gui/widgets/text_document_conversion.h"

#include "core/common/twips.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtEndian>

// Lets RichPicture and RichObject be held in a QVariant, so an image format can carry them as
// properties and give them back with value<T>().
Q_DECLARE_METATYPE(lirra::RichPicture)
Q_DECLARE_METATYPE(lirra::RichObject)

namespace lirra::gui {

namespace {

// Ids above QTextFormat::UserProperty cannot clash with Qt's own format properties; a format read
// back is tested for ObjectProperty before PictureProperty.
constexpr int PictureProperty = QTextFormat::UserProperty + 1;
constexpr int ObjectProperty = QTextFormat::UserProperty + 2;

// One counter for the whole process, so resource names differ across every document; the first
// call returns 1. A reused name would make addResource replace an image already shown.
int nextResourceNumber()
{
    static int number = 0;
    return ++number;
}

// Only Left reaches the fallback after the switch.
Qt::Alignment qtAlignment(RichParagraph::Alignment alignment)
{
    switch (alignment) {
    case RichParagraph::Alignment::Center: return Qt::AlignHCenter;
    case RichParagraph::Alignment::Right: return Qt::AlignRight;
    case RichParagraph::Alignment::Justify: return Qt::AlignJustify;
    case RichParagraph::Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

// Bits are tested in the order Center, Right, Justify, so the first matching flag wins; AlignLeft,
// or no horizontal flag at all, maps to Left.
RichParagraph::Alignment modelAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return RichParagraph::Alignment::Center;
    if (alignment & Qt::AlignRight)
        return RichParagraph::Alignment::Right;
    if (alignment & Qt::AlignJustify)
        return RichParagraph::Alignment::Justify;
    return RichParagraph::Alignment::Left;
}

// A device-independent bitmap is a BMP file without its 14-byte file header.
QByteArray bmpFileOfDib(const QByteArray &dib)
{
    // Fewer than 40 bytes cannot hold a BITMAPINFOHEADER; the empty result makes QImage::fromData
    // return a null image, so the caller draws a placeholder.
    if (dib.size() < 40)
        return {};
    // Header fields: size at offset 0, bit count at 14, compression at 16 and colours used at 32,
    // which is read only when the header reaches that far.
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
    const quint16 bitCount = qFromLittleEndian<quint16>(dib.constData() + 14);
    const quint32 colorsUsed = headerSize >= 36 ? qFromLittleEndian<quint32>(dib.constData() + 32) : 0;
    // Palette entries are colorsUsed when non-zero, else 2^bitCount up to 8 bits, else none. For
    // example, 8 bits with colorsUsed 0 gives 256 entries (1024 bytes), and 24 bits gives 0.
    quint64 paletteEntries = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? (quint64(1) << bitCount) : 0);
    const quint32 compression = qFromLittleEndian<quint32>(dib.constData() + 16);
    // Compression 3 (BI_BITFIELDS) with a 40-byte header means three 4-byte colour masks follow
    // the header, occupying palette space.
    if (compression == 3 && headerSize == 40)
        paletteEntries = 3; // the three bit-field masks
    // Pixel-data offset from the start of the file. For example, a 40-byte header with 256 entries
    // gives 14 + 40 + 1024 = 1078.
    const quint64 offset = 14 + quint64(headerSize) + paletteEntries * 4;
    QByteArray file("BM");
    char field[4];
    // The file header is "BM", then the total size (14 + DIB size), then 4 reserved zero bytes,
    // then the pixel offset capped to 32 bits.
    qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size()), field);
    file.append(field, 4);
    file.append(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(std::min<quint64>(offset, 0xFFFFFFFFu)), field);
    file.append(field, 4);
    file.append(dib);
    return file;
}

QImage labelledBoxImage(const QString &label, int widthPx, int heightPx)
{
    // Each side is clamped to 16–2000 px. The border rectangle is shrunk by one pixel so its right
    // and bottom edges fall inside the image.
    QImage image(std::clamp(widthPx, 16, 2000), std::clamp(heightPx, 16, 2000), QImage::Format_ARGB32);
    image.fill(QColor(230, 230, 230));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    return image;
}

} // namespace

QImage imageOfPicture(const RichPicture &picture)
{
    // Only PNG, JPEG and DIB data are decoded; both metafile formats give a null image, which
    // callers replace with a placeholder.
    switch (picture.format) {
    case RichPicture::Format::Png: return QImage::fromData(picture.data, "PNG");
    case RichPicture::Format::Jpeg: return QImage::fromData(picture.data, "JPEG");
    case RichPicture::Format::Dib: return QImage::fromData(bmpFileOfDib(picture.data), "BMP");
    case RichPicture::Format::WindowsMetafile:
    case RichPicture::Format::EnhancedMetafile: break;
    }
    return {};
}

QTextImageFormat pictureFormat(QTextDocument *document, const RichPicture &picture)
{
    QImage image = imageOfPicture(picture);
    // The display size comes from the twips size when it is given, else from the decoded image's
    // pixel size.
    int widthPx = picture.widthTwips > 0 ? toPixels(picture.widthTwips) : image.width();
    int heightPx = picture.heightTwips > 0 ? toPixels(picture.heightTwips) : image.height();
    // For undecodable data, each missing side falls back to the stored pixel size, then 64. For
    // example, a metafile with no twips and widthPx 0 shows as a 64×64 "?" box.
    if (image.isNull()) {
        if (widthPx <= 0)
            widthPx = picture.widthPx > 0 ? picture.widthPx : 64;
        if (heightPx <= 0)
            heightPx = picture.heightPx > 0 ? picture.heightPx : 64;
        image = labelledBoxImage(QStringLiteral("?"), widthPx, heightPx);
    }
    const QString name = QStringLiteral("lirra-picture:%1").arg(nextResourceNumber());
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(std::max(widthPx, 1));
    format.setHeight(std::max(heightPx, 1));
    // The picture itself rides in the format, so richParagraphOf writes back the original bytes
    // and format rather than the displayed image.
    format.setProperty(PictureProperty, QVariant::fromValue(picture));
    return format;
}

QTextImageFormat objectFormat(QTextDocument *document, const RichObject &object)
{
    // The label is the file name's last component, or the class name when there is no file name.
    const QString label = object.fileName.isEmpty() ? object.className : QFileInfo(object.fileName).fileName();
    const QFont font = document->defaultFont();
    const QFontMetrics metrics(font);
    const int iconSize = 32;
    // The label is elided in the middle to 160 px. The box is max(32, text width) + 8 wide and 32
    // + line height + 6 high; for example, a 100 px label with a 16 px line gives 108×54.
    const QString shown = metrics.elidedText(label, Qt::ElideMiddle, 160);
    const int width = std::max(iconSize, metrics.horizontalAdvance(shown)) + 8;
    const int height = iconSize + metrics.height() + 6;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own scope so it has finished drawing before the image is handed
        // to addResource.
        QPainter painter(&image);
        const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        icon.paint(&painter, QRect((width - iconSize) / 2, 2, iconSize, iconSize));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, iconSize + 4, width, metrics.height()), Qt::AlignCenter, shown);
    }
    const QString name = QStringLiteral("lirra-object:%1").arg(nextResourceNumber());
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    // The tooltip keeps the full label even when the drawn text is elided.
    format.setToolTip(label);
    format.setProperty(ObjectProperty, QVariant::fromValue(object));
    return format;
}

bool objectOfFormat(const QTextCharFormat &format, RichObject *object)
{
    // On false, *object is left untouched.
    if (!format.isImageFormat() || !format.hasProperty(ObjectProperty))
        return false;
    *object = format.property(ObjectProperty).value<RichObject>();
    return true;
}

QTextCharFormat charFormatOf(const TextFormat &format)
{
    QTextCharFormat f;
    // An empty font name leaves the family unset, so the document's default applies.
    if (!format.fontName.isEmpty())
        f.setFontFamilies(QStringList{format.fontName});
    // Half-points are halved, so 21 becomes 10.5 pt. A colour is set only when the model has one,
    // leaving the default foreground otherwise.
    f.setFontPointSize(format.halfPoints / 2.0);
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    f.setFontStrikeOut(format.strikethrough);
    if (format.color)
        f.setForeground(QColor(format.color->red, format.color->green, format.color->blue));
    return f;
}

TextFormat textFormatOf(const QTextCharFormat &format, const QTextDocument *document)
{
    TextFormat f;
    const QStringList families = format.fontFamilies().toStringList();
    // Family and size not set on the fragment are taken from the document's default font.
    f.fontName = families.isEmpty() ? document->defaultFont().family() : families.first();
    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                         : document->defaultFont().pointSizeF();
    // Points become rounded half-points with a minimum of 1, so 10.5 becomes 21. A non-positive
    // size, such as the -1 Qt reports for a pixel-sized font, gives DefaultHalfPoints.
    f.halfPoints = points > 0 ? std::max(1, qRound(points * 2)) : TextFormat::DefaultHalfPoints;
    // Any weight from DemiBold up counts as bold.
    f.bold = format.fontWeight() >= QFont::DemiBold;
    f.italic = format.fontItalic();
    f.underline = format.fontUnderline();
    f.strikethrough = format.fontStrikeOut();
    // A colour is recorded only for an explicitly set brush with a style, so default-coloured text
    // keeps no colour in the model.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        const QColor c = format.foreground().color();
        f.color = RgbColor{static_cast<quint8>(c.red()), static_cast<quint8>(c.green()),
                           static_cast<quint8>(c.blue())};
    }
    return f;
}

namespace {

// Writes the paragraph's inline elements at the cursor.
void insertInlines(QTextCursor &cursor, QTextDocument *target, const RichParagraph &paragraph)
{
    for (const RichInline &item : paragraph.inlines) {
        switch (item.kind) {
        case RichInline::Kind::Text: {
            QString text = item.text;
            // U+2028 keeps the line break inside the same block; a '\v' left as is would not break
            // the line.
            text.replace(QLatin1Char('\v'), QChar(QChar::LineSeparator));
            cursor.insertText(text, charFormatOf(item.format));
            break;
        }
        case RichInline::Kind::Picture: {
            QTextImageFormat f = pictureFormat(target, item.picture);
            // Merging adds the run's text attributes to the image character without dropping the
            // resource name or the stored model value.
            f.merge(charFormatOf(item.format));
            cursor.insertImage(f);
            break;
        }
        case RichInline::Kind::Object: {
            QTextImageFormat f = objectFormat(target, item.object);
            f.merge(charFormatOf(item.format));
            cursor.insertImage(f);
            break;
        }
        }
    }
}

QTextBlockFormat blockFormatOf(const RichParagraph &paragraph)
{
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(qtAlignment(paragraph.alignment));
    return blockFormat;
}

// Writes the paragraphs at the cursor, which stands in an empty block that takes the first one.
void insertParagraphs(QTextCursor &cursor, QTextDocument *target, const RichDocument &source, qsizetype first,
                      qsizetype count)
{
    // The first paragraph reuses the block the cursor stands in, and each later one opens a new
    // block, so count paragraphs yield exactly count blocks. A count of 0 writes nothing.
    for (qsizetype p = first; p < first + count; ++p) {
        const RichParagraph &paragraph = source.paragraphs[p];
        if (p == first)
            cursor.setBlockFormat(blockFormatOf(paragraph));
        else
            cursor.insertBlock(blockFormatOf(paragraph));
        insertInlines(cursor, target, paragraph);
    }
}

} // namespace

void fillTextDocument(QTextDocument *target, const RichDocument &source)
{
    // An empty source leaves the single empty block that clear() keeps.
    target->clear();
    QTextCursor cursor(target);
    cursor.beginEditBlock();
    insertParagraphs(cursor, target, source, 0, source.paragraphs.size());
    cursor.endEditBlock();
}

int replaceBlocks(QTextDocument *target, int firstBlock, int blockCount, const RichDocument &source,
                  qsizetype sourceFirst, qsizetype sourceCount)
{
    // findBlockByNumber gives an invalid block for an out-of-range number, which the check below
    // rejects before anything is edited.
    const QTextBlock first = target->findBlockByNumber(firstBlock);
    const QTextBlock last = target->findBlockByNumber(firstBlock + blockCount - 1);
    // The source range must lie in [0, size): sourceFirst + sourceCount ≤ size.
    if (blockCount < 1 || sourceCount < 1 || !first.isValid() || !last.isValid() || sourceFirst < 0
        || sourceFirst > source.paragraphs.size() - sourceCount)
        return -1;
    QTextCursor cursor(target);
    cursor.beginEditBlock();
    cursor.setPosition(first.position());
    // A block's length includes its separator, so the -1 stops before it. For example, a last
    // block at 50 of length 10 selects up to 59, and removal leaves one empty block at the cursor
    // for insertParagraphs to reuse.
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    insertParagraphs(cursor, target, source, sourceFirst, sourceCount);
    cursor.endEditBlock();
    // The cursor stands after the last inline written.
    return cursor.position();
}

RichParagraph richParagraphOf(const QTextBlock &block, const QTextDocument *source)
{
    RichParagraph paragraph;
    paragraph.alignment = modelAlignment(block.blockFormat().alignment());
    // Each fragment shares one character format; invalid fragments are skipped.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const TextFormat textFormat = textFormatOf(format, source);
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            // Consecutive image characters with the same format form a single fragment, so one
            // inline is made per character of its length.
            for (qsizetype k = 0; k < fragment.length(); ++k) {
                RichInline item;
                item.format = textFormat;
                if (image.hasProperty(ObjectProperty)) {
                    item.kind = RichInline::Kind::Object;
                    item.object = image.property(ObjectProperty).value<RichObject>();
                } else if (image.hasProperty(PictureProperty)) {
                    item.kind = RichInline::Kind::Picture;
                    item.picture = image.property(PictureProperty).value<RichPicture>();
                } else {
                    // An image put in by the user (pasted): stored as PNG.
                    const QVariant resource = source->resource(QTextDocument::ImageResource, QUrl(image.name()));
                    QImage picture = resource.value<QImage>();
                    // A resource may be stored as a QImage or as a QPixmap. When neither gives an
                    // image, that character is dropped from the paragraph.
                    if (picture.isNull())
                        picture = resource.value<QPixmap>().toImage();
                    if (picture.isNull())
                        continue;
                    item.kind = RichInline::Kind::Picture;
                    item.picture.format = RichPicture::Format::Png;
                    QBuffer buffer(&item.picture.data);
                    buffer.open(QIODevice::WriteOnly);
                    picture.save(&buffer, "PNG");
                    item.picture.widthPx = picture.width();
                    item.picture.heightPx = picture.height();
                    // The twips size is taken from the displayed size, not the bitmap's own size,
                    // so a scaled image keeps its scale.
                    if (image.width() > 0)
                        item.picture.widthTwips = qRound(image.width() * TwipsPerPixel);
                    if (image.height() > 0)
                        item.picture.heightTwips = qRound(image.height() * TwipsPerPixel);
                }
                paragraph.inlines.append(std::move(item));
            }
            continue;
        }
        QString text = fragment.text();
        // The reverse of insertInlines' mapping. Stray object replacement characters are removed
        // so they never become text.
        text.replace(QChar(QChar::LineSeparator), QLatin1Char('\v'));
        text.remove(QChar(QChar::ObjectReplacementCharacter));
        paragraph.appendText(text, textFormat);
    }
    return paragraph;
}

RichDocument richDocumentOf(const QTextDocument *source)
{
    RichDocument out;
    // Clears whatever a default RichDocument holds, so the result has exactly one paragraph per
    // block.
    out.paragraphs.clear();
    for (QTextBlock block = source->begin(); block.isValid(); block = block.next())
        out.paragraphs.append(richParagraphOf(block, source));
    // A document with no blocks still yields one empty paragraph.
    if (out.paragraphs.isEmpty())
        out.paragraphs.append(RichParagraph());
    return out;
}

} // namespace lirra::gui

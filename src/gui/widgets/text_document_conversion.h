#pragma once
// Conversion between the core's rich-text model and a QTextDocument.
//
// Pictures and embedded objects become image characters whose format carries the model's picture
// or object (so they are written back exactly as they were read); an image that arrived any other
// way (pasted) becomes a PNG picture. A line break inside a paragraph is '\v' in the model and
// U+2028 in the document; both count as one character, so plain-text positions match apart from
// paragraph breaks (CR LF, two characters, in the model; one character in the document).

#include "core/richtext/rich_document.h"

#include <QImage>

class QTextBlock;
class QTextDocument;
class QTextCharFormat;
class QTextImageFormat;

namespace lirra::gui {

void fillTextDocument(QTextDocument *target, const RichDocument &source);
RichDocument richDocumentOf(const QTextDocument *source);
// One block of a document as a paragraph.
RichParagraph richParagraphOf(const QTextBlock &block, const QTextDocument *source);
// Replaces blockCount blocks of target from firstBlock by sourceCount paragraphs of source from
// sourceFirst, as one edit (one change signal). Both counts are at least 1. Returns the document
// position at the end of the paragraphs written, -1 (changing nothing) when a range is outside.
int replaceBlocks(QTextDocument *target, int firstBlock, int blockCount, const RichDocument &source,
                  qsizetype sourceFirst, qsizetype sourceCount);

TextFormat textFormatOf(const QTextCharFormat &format, const QTextDocument *document);
QTextCharFormat charFormatOf(const TextFormat &format);

// An image format showing the picture, registering its image with the document.
QTextImageFormat pictureFormat(QTextDocument *document, const RichPicture &picture);
// An image format showing the object as a file icon with its name under it.
QTextImageFormat objectFormat(QTextDocument *document, const RichObject &object);

// The picture decoded for display; a null image when its data cannot be shown.
QImage imageOfPicture(const RichPicture &picture);

// The embedded object an image character stands for; false for any other character.
bool objectOfFormat(const QTextCharFormat &format, RichObject *object);

} // namespace lirra::gui

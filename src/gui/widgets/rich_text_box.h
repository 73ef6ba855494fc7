#pragma once
// The rich-text box: a QTextEdit that holds a lesson text as RTF.
//
// Positions and lengths are those of text(), the plain text in which a paragraph break is CR LF and
// counts as two characters, whatever QTextDocument counts internally. A position that falls
// between the CR and the LF of a break means the end of the paragraph before it. Every position
// the box takes or gives (selection, find, characterAt) is in that one convention; QTextEdit's
// toPlainText(), whose breaks are one character, is hidden so that no caller pairs the two.
//
// Selection attributes read as std::nullopt when they differ inside the selection ("not
// everywhere"); with an empty selection they are those of the text typed next.

#include "core/richtext/rich_document.h"

#include <QColor>
#include <QTextEdit>

#include <optional>

class QPrinter;

namespace lirra::gui {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QString textRtf() const;
    void setTextRtf(const QString &rtf);
    RichDocument richDocument() const;
    void setRichDocument(const RichDocument &document);

    // The plain text: paragraphs joined by CR LF.
    QString text() const;
    QString toPlainText() const = delete;
    // Replaces the whole text by plain text (CR LF or LF starts a paragraph) in the current format.
    void setText(const QString &text);

    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;
    // Selects length characters from start (both clamped to the text); the caret ends at the end.
    void select(int start, int length);
    // Puts the caret at position with an empty selection.
    void setSelectionStart(int position);
    // Keeps the selection start and selects length characters from it.
    void setSelectionLength(int length);
    // Replaces the selection by plain text in the current format; the caret ends after it.
    void replaceSelection(const QString &text);

    std::optional<bool> selectionBold() const;
    std::optional<bool> selectionItalic() const;
    std::optional<bool> selectionUnderline() const;
    std::optional<bool> selectionStrikethrough() const;
    std::optional<QColor> selectionColor() const;
    std::optional<QString> selectionFontName() const;
    std::optional<double> selectionFontSize() const; // points
    std::optional<Qt::Alignment> selectionAlignment() const; // of the paragraphs the selection touches

    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void setSelectionUnderline(bool on);
    void setSelectionStrikethrough(bool on);
    void setSelectionColor(const QColor &color);
    void setSelectionFontName(const QString &name);
    void setSelectionFontSize(double points);
    void setSelectionAlignment(Qt::Alignment alignment);

    // Position of the first occurrence of text at or after from (-1 when none); it is selected.
    int find(const QString &text, int from = 0, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

    // The read-only lock: a locked box keeps selection by mouse and keys but takes no edits.
    void setLocked(bool locked);
    bool isLocked() const;

    // Position of the character under a point of the viewport, -1 when there is no text.
    int characterAt(const QPoint &viewportPoint) const;

    // Inserts the picture in the file at the caret (replacing the selection); PNG and JPEG files
    // are kept as they are, other formats Qt can read are stored as PNG. False, inserting nothing,
    // when the file cannot be read as a picture.
    bool insertPicture(const QString &path);
    // Embeds the file at the caret as an object shown as an icon with the file name. False,
    // inserting nothing, when the file cannot be read.
    bool embedFile(const QString &path);

    // Prints the selection, or the whole text when nothing is selected.
    void printTo(QPrinter *printer) const;

    // Plain-text position <-> QTextDocument position.
    int toDocumentPosition(int textPosition) const;
    int toTextPosition(int documentPosition) const;

signals:
    // An embedded object was double-clicked: its file name and bytes.
    void objectActivated(const QString &fileName, const QByteArray &data);
    // Mouse events over the text, each after the box's own handling (the caret has moved);
    // positions in viewport pixels.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position);
    void mouseMoved(Qt::MouseButtons buttons, const QPoint &position);
    void mouseReleased(Qt::MouseButton button, const QPoint &position, const QPoint &globalPosition);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    template <typename T, typename Get>
    std::optional<T> uniformCharValue(Get get) const;
    void mergeFormat(const QTextCharFormat &format);
};

} // namespace lirra::gui

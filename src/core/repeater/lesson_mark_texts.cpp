/*
 * Edits marks through LessonTextPort's select, replace and format calls on the editor or reader
 * box. LessonTexts loads a lesson into a box (fill) and writes it back to the lesson's record
 * (storeEditor, commit). Most edits fill the editor with the lesson, change it and store it. The
 * reader is changed only when it already holds that lesson. Positions and captions come from the
 * time_marks helpers.
 */
#include "core/repeater/lesson_mark_texts.h"

#include "core/common/time_caption.h"
#include "core/repeater/time_marks.h"

namespace lirra {

LessonMarkTexts::LessonMarkTexts(const LibraryDocument &document, LessonTexts &texts, LessonTextPort &port)
    : m_document(document), m_texts(texts), m_port(port)
{
}

void LessonMarkTexts::writeMarks(Box box, int at, const QString &marks)
{
    // The text goes in by replacing an empty selection at `at`. The inserted span is then
    // selected, so only the new marks get the mark format.
    m_port.select(box, at, 0);
    m_port.replaceSelection(box, marks);
    m_port.select(box, at, int(marks.size()));
    m_port.formatSelectionAsMark(box);
}

void LessonMarkTexts::insert(qsizetype lesson, const QString &caption, Target target, int caret)
{
    // A caption that does not parse is placed as time 0.
    const qint64 tenths = tenthsFromCaption(caption).value_or(0);
    const auto writeInto = [&](Box box) {
        m_texts.fill(box, lesson);
        // Only the shown box is given the caret; any other box gets -1.
        const qsizetype at = newMarkPosition(m_port.text(box), tenths, box == m_texts.shownBox() ? caret : -1);
        writeMarks(box, int(at), markText(caption));
    };
    // With ShownBox, commit() makes the shown box's text the lesson's. With BothBoxes the reader
    // is written only to match, and the editor's text is stored.
    if (target == Target::ShownBox) {
        writeInto(m_texts.shownBox());
        m_texts.commit();
        return;
    }
    writeInto(LessonTextPort::Editor);
    writeInto(LessonTextPort::Reader);
    m_texts.storeEditor(lesson);
}

void LessonMarkTexts::replace(Box box, const QString &oldCaption, const QString &newCaption)
{
    const int at = m_port.find(box, markText(oldCaption));
    // When the mark is not found, the box is left as it is. Each call changes at most one mark.
    if (at < 0)
        return;
    m_port.select(box, at, int(markText(oldCaption).size()));
    // A null newCaption replaces the mark with nothing, which deletes it; remove and replaceAll
    // rely on this.
    m_port.replaceSelection(box, newCaption.isNull() ? QString() : markText(newCaption));
}

void LessonMarkTexts::retime(qsizetype lesson, const QString &oldCaption, const QString &newCaption)
{
    // A lesson not in the tree is ignored before any box is filled.
    if (!m_document.tree().contains(lesson))
        return;
    m_texts.fill(LessonTextPort::Editor, lesson);
    if (m_port.find(LessonTextPort::Editor, markText(oldCaption)) >= 0) {
        replace(LessonTextPort::Editor, oldCaption, newCaption);
        m_texts.storeEditor(lesson);
    }
    // The reader only when it holds that lesson; else it is filled from the record when shown.
    if (m_texts.holds(LessonTextPort::Reader, lesson))
        replace(LessonTextPort::Reader, oldCaption, newCaption);
}

void LessonMarkTexts::remove(qsizetype lesson, const QString &caption)
{
    m_texts.fill(LessonTextPort::Editor, lesson);
    replace(LessonTextPort::Editor, caption, QString());
    m_texts.storeEditor(lesson);
    if (m_texts.holds(LessonTextPort::Reader, lesson))
        replace(LessonTextPort::Reader, caption, QString());
}

void LessonMarkTexts::replaceAll(qsizetype lesson, const QStringList &oldCaptions, const QStringList &newCaptions)
{
    m_texts.fill(LessonTextPort::Editor, lesson);
    // Old marks are removed one by one. The new ones are then joined and written at position 0 in
    // one step, so they sit ahead of the text in newCaptions' order.
    for (const QString &caption : oldCaptions)
        replace(LessonTextPort::Editor, caption, QString());
    QString marks;
    for (const QString &caption : newCaptions)
        marks += markText(caption);
    writeMarks(LessonTextPort::Editor, 0, marks);
    m_texts.storeEditor(lesson);
}

void LessonMarkTexts::reconcile(const QStringList &captions)
{
    if (m_texts.editMode())
        return;
    const MarkReconciliation edits = reconcileMarkText(m_port.text(LessonTextPort::Reader), captions);
    // A "0" is inserted at each zeroAt position first; the marks still missing then go to the top.
    for (qsizetype at : edits.zeroAt) {
        m_port.select(LessonTextPort::Reader, int(at), 0);
        m_port.replaceSelection(LessonTextPort::Reader, QStringLiteral("0"));
    }
    if (!edits.missing.isEmpty())
        writeMarks(LessonTextPort::Reader, 0, edits.missing);
}

void LessonMarkTexts::highlight(const QString &caption)
{
    // "【" + caption, so that the same time written as plain text is never taken for the mark;
    // the selection takes the closing bracket too.
    const int at = m_port.find(LessonTextPort::Reader, QStringLiteral("【") + caption);
    if (at >= 0)
        m_port.select(LessonTextPort::Reader, at, int(caption.size()) + 2);
}

LessonMarkTexts::Pointer LessonMarkTexts::hover(int characterPosition, const QString &selectedCaption)
{
    // The flag set by editorKeyPressed swallows exactly one hover step and is then cleared.
    if (m_hoverSkip) {
        m_hoverSkip = false;
        return Pointer::Unchanged;
    }
    if (characterPosition < 0)
        return Pointer::Unchanged;
    if (m_texts.editMode())
        return Pointer::Default;
    const QString text = m_port.text(LessonTextPort::Reader);
    const std::optional<qsizetype> start = markCovering(text, characterPosition);
    if (!start)
        return Pointer::Default;
    const QString caption = markCaptionAt(text, *start);
    // A mark that isHoverableMark rejects leaves the pointer as it was rather than resetting it to
    // Default.
    if (!isHoverableMark(caption))
        return Pointer::Unchanged;
    m_port.focus(LessonTextPort::Reader);
    m_port.select(LessonTextPort::Reader, int(*start), int(MarkLength));
    // The mark whose caption is selectedCaption is selected but not recoloured.
    if (caption != selectedCaption)
        m_port.colourSelectionBlue(LessonTextPort::Reader);
    return Pointer::OverMark;
}

QString LessonMarkTexts::captionAtCaret() const
{
    if (m_texts.editMode())
        return {};
    const QString text = m_port.text(LessonTextPort::Reader);
    // The search starts from the reader's selection start. In edit mode no caption is returned.
    const std::optional<qsizetype> start = markAfterCaret(text, m_port.selectionStart(LessonTextPort::Reader));
    return start ? markCaptionAt(text, *start) : QString();
}

} // namespace lirra

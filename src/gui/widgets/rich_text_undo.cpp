/*
 * Keeps RichTextUndo's copy of the box's text in step with the document. contentsChange patches
 * the changed run of paragraphs into the copy or marks the copy stale, and contentsChanged then
 * records a snapshot in the UndoRing unless recording is off or the ring is suppressed. group()
 * and quietly() run their code under UndoRing::Suppress: group records once afterwards if anything
 * changed, and quietly restores the flags it found. Undo and redo pass the stored snapshot to
 * show(), which rewrites only the paragraphs that differ.
 */
#include "gui/widgets/rich_text_undo.h"

#include "core/richtext/paragraph_splice.h"
#include "gui/widgets/rich_text_box.h"
#include "gui/widgets/text_document_conversion.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace lirra::gui {

RichTextUndo::RichTextUndo(RichTextBox *box, QObject *parent) : QObject(parent), m_box(box)
{
    box->setUndoRedoEnabled(false);
    QTextDocument *document = box->document();
    // The document reports where it changed only once it has a layout.
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &RichTextUndo::contentsChange);
    connect(document, &QTextDocument::contentsChanged, this, &RichTextUndo::contentsChanged);
    // m_textStale starts true, so this first text() reads the whole box.
    m_ring.reset(text());
}

void RichTextUndo::changed() { emit stateChanged(); }

const RichDocument &RichTextUndo::text()
{
    if (m_textStale) {
        m_text = m_box->richDocument();
        m_textStale = false;
    }
    return m_text;
}

void RichTextUndo::contentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    // A stale copy is not patched; the next text() reads it again in full.
    if (m_textStale)
        return;
    if (m_quiet || !m_recording) {
        m_textStale = true;
        return;
    }
    // The blocks from the one holding position to the one holding the end of what was added are
    // new; everything before and after is as it was, so the old text had as many blocks in that
    // place less the change of the block count.
    const QTextDocument *document = m_box->document();
    const int blocks = document->blockCount();
    const QTextBlock first = document->findBlock(std::max(0, position));
    QTextBlock last = document->findBlock(std::max(0, position) + std::max(0, charsAdded));
    if (!last.isValid())
        last = document->lastBlock();
    if (!first.isValid()) {
        m_textStale = true;
        return;
    }
    const int added = last.blockNumber() - first.blockNumber() + 1;
    // Example: with 3 paragraphs, pressing Enter in paragraph 1 gives 4 blocks, and blocks 1 and 2
    // are new. So added is 2 and removed is 2 - (4 - 3) = 1.
    const qsizetype removed = added - (blocks - m_text.paragraphs.size());
    QList<RichParagraph> replacement;
    replacement.reserve(added);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        replacement.append(richParagraphOf(b, document));
        if (b == last)
            break;
    }
    // An impossible count, a splice that fails, or a result whose size differs from the block
    // count marks the copy stale instead.
    if (removed < 1 || !replaceParagraphs(m_text, first.blockNumber(), removed, replacement)
        || m_text.paragraphs.size() != blocks)
        m_textStale = true;
}

void RichTextUndo::contentsChanged()
{
    if (!m_recording)
        return;
    // Inside group() the change is only noted, and the group records once at its end.
    if (m_ring.suppressed()) {
        m_changedInGroup = true;
        return;
    }
    if (m_ring.record(text()))
        changed();
}

void RichTextUndo::reset()
{
    m_ring.reset(text());
    changed();
}

void RichTextUndo::group(const std::function<void()> &command)
{
    // In nested groups, only the outermost call resets the flag and records.
    const bool outer = !m_ring.suppressed();
    if (outer)
        m_changedInGroup = false;
    {
        UndoRing::Suppress styling(m_ring);
        command();
    }
    if (outer && m_changedInGroup && m_recording && m_ring.record(text()))
        changed();
}

void RichTextUndo::quietly(const std::function<void()> &change)
{
    const bool before = m_changedInGroup;
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    {
        UndoRing::Suppress loading(m_ring);
        change();
    }
    m_quiet = wasQuiet;
    // Restoring both flags means a quiet load inside a group counts neither as an edit nor as
    // quiet once it is done.
    m_changedInGroup = before;
}

void RichTextUndo::show(const RichDocument &stored)
{
    const ParagraphSplice splice = paragraphSpliceBetween(text(), stored);
    if (splice.isEmpty())
        return;
    const int end = replaceBlocks(m_box->document(), int(splice.first), int(splice.removed), stored, splice.first,
                                  splice.inserted);
    // When the blocks cannot be replaced in place, the whole document is set from the snapshot.
    if (end < 0) {
        m_box->setRichDocument(stored);
        return;
    }
    // The caret goes to the end of what changed back, which is scrolled into view.
    QTextCursor caret = m_box->textCursor();
    caret.setPosition(end);
    m_box->setTextCursor(caret);
    m_box->ensureCursorVisible();
}

void RichTextUndo::undo()
{
    if (m_ring.undo([this](const RichDocument &d) { show(d); }))
        changed();
}

void RichTextUndo::redo()
{
    if (m_ring.redo([this](const RichDocument &d) { show(d); }))
        changed();
}

} // namespace lirra::gui

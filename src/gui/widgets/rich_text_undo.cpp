#include "gui/widgets/rich_text_undo.h"

#include "gui/widgets/rich_text_box.h"

namespace lirra::gui {

RichTextUndo::RichTextUndo(RichTextBox *box, QObject *parent) : QObject(parent), m_box(box)
{
    box->setUndoRedoEnabled(false);
    connect(box->document(), &QTextDocument::contentsChanged, this, &RichTextUndo::contentsChanged);
    m_ring.reset(box->richDocument());
}

void RichTextUndo::changed() { emit stateChanged(); }

void RichTextUndo::contentsChanged()
{
    if (!m_recording)
        return;
    if (m_ring.suppressed()) {
        m_changedInGroup = true;
        return;
    }
    if (m_ring.record(m_box->richDocument()))
        changed();
}

void RichTextUndo::reset()
{
    m_ring.reset(m_box->richDocument());
    changed();
}

void RichTextUndo::group(const std::function<void()> &command)
{
    const bool outer = !m_ring.suppressed();
    if (outer)
        m_changedInGroup = false;
    {
        UndoRing::Suppress styling(m_ring);
        command();
    }
    if (outer && m_changedInGroup && m_recording && m_ring.record(m_box->richDocument()))
        changed();
}

void RichTextUndo::quietly(const std::function<void()> &change)
{
    const bool before = m_changedInGroup;
    {
        UndoRing::Suppress loading(m_ring);
        change();
    }
    m_changedInGroup = before;
}

void RichTextUndo::undo()
{
    if (m_ring.undo([this](const RichDocument &d) { m_box->setRichDocument(d); }))
        changed();
}

void RichTextUndo::redo()
{
    if (m_ring.redo([this](const RichDocument &d) { m_box->setRichDocument(d); }))
        changed();
}

} // namespace lirra::gui

/*
 * Keeps the library records and the tree computed from them in step. Each whole replacement first
 * emits aboutToReplaceStructure while the old records and positions still hold, then rebuilds the
 * tree and repairs the records, then emits structureReplaced. The single-field setters ignore
 * positions outside the tree, and only setCaption emits a notice.
 */
#include "core/repeater/library_document.h"

namespace lirra {

LibraryDocument::LibraryDocument(QObject *parent) : QObject(parent) {}

bool LibraryDocument::load(QString *error)
{
    // Emitted before the load, so that listeners can still write into the old records at their old
    // positions.
    emit aboutToReplaceStructure();
    const bool ok = m_library.load(error);
    rebuild();
    emit structureReplaced();
    return ok;
}

void LibraryDocument::replaceContent(LibraryContent content)
{
    emit aboutToReplaceStructure();
    m_library.content() = std::move(content);
    rebuild();
    emit structureReplaced();
}

void LibraryDocument::rebuild()
{
    // The tree is built first because repairRecords is given that tree together with the records.
    m_tree = LibraryTree(m_library.content());
    repairRecords(m_library.content(), m_tree);
}

void LibraryDocument::setCaption(qsizetype position, const QString &caption)
{
    if (!m_tree.contains(position))
        return;
    m_library.node(position).setCaptionText(caption);
    emit captionChanged(position);
}

void LibraryDocument::setRichText(qsizetype position, const QString &rtf)
{
    if (m_tree.contains(position))
        m_library.node(position).setRichTextString(rtf);
}

void LibraryDocument::setExpanded(qsizetype position, bool expanded)
{
    if (m_tree.contains(position))
        m_library.node(position).expanded = expanded ? 1 : 0;
}

} // namespace lirra

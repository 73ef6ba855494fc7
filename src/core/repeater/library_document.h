#pragma once
// The open text library with the tree shape computed from it, and the notices a tree model needs:
// a caption changed in place, or the structure was replaced as a whole.

#include "core/repeater/library_tree.h"
#include "core/repeater/text_library.h"

#include <QObject>

namespace lirra {

class LibraryDocument : public QObject {
    Q_OBJECT
public:
    explicit LibraryDocument(QObject *parent = nullptr);

    const TextLibrary &library() const { return m_library; }
    const LibraryContent &content() const { return m_library.content(); }
    const LibraryTree &tree() const { return m_tree; }
    qsizetype nodeCount() const { return m_library.nodeCount(); }
    bool isEmpty() const { return m_library.isEmpty(); }

    const QString &currentPath() const { return m_library.currentPath(); }
    void setCurrentPath(const QString &path) { m_library.setCurrentPath(path); }

    // Reads the file at the current path; on failure the library is empty and the reason is in
    // *error. Either way the structure is replaced.
    bool load(QString *error);
    bool save(QString *error) const { return m_library.save(error); }

    // Takes new records after a structural edit: the tree is rebuilt and repaired.
    void replaceContent(LibraryContent content);

    void setCaption(qsizetype position, const QString &caption);
    void setRichText(qsizetype position, const QString &rtf);
    void setExpanded(qsizetype position, bool expanded);

signals:
    void aboutToReplaceStructure();
    void structureReplaced();
    void captionChanged(qsizetype position);

private:
    void rebuild();

    TextLibrary m_library;
    LibraryTree m_tree;
};

} // namespace lirra
